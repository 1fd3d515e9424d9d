// The preview banner, drawn as the window draws it, and the avatar as the
// core gives it to be drawn.
import { Core } from './core.js';
import { $, kRules, Translated } from './texts.js';

// A picture as the core gives it to be drawn ({width, height, top, rgba}:
// the rows from top on, the transparent pixels fully transparent) as
// {canvas, height, top}; null for an empty picture.
export function PictureOf(drawn) {
  if (!drawn.width || !drawn.height) return null;
  const band = new ImageData(new Uint8ClampedArray(drawn.rgba.buffer), drawn.width);
  const canvas = new OffscreenCanvas(band.width, band.height);
  canvas.getContext('2d').putImageData(band, 0, 0);
  return { canvas, height: drawn.height, top: drawn.top };
}

let avatar = null;  // the picture held, once the core has given it

// The most rows of a tall picture the banner shows, from its middle: a
// banner this tall is already more than a phone's screen is wide.
const kBannerRowsMost = 512;

export async function FetchAvatar() {
  try {
    avatar = PictureOf(await Core.avatar({ rows: kBannerRowsMost }));
  } catch {
    avatar = null;
  }
  DrawBanner();
}

// Where each position draws the avatar, by its code, as the core has it.
const kPositions = new Map(JSON.parse($('positions').textContent).map((position) => [position.code, position]));
const kBannerFont = `${Math.round(kRules.bannerFontPoints * 96 / 72)}px Arial, "Liberation Sans", sans-serif`;

const SampleText = (at) => (at.middle ? Translated('TBanner', 'Subtitles by:                Enjoy the film!')
                                      : Translated('TBanner', 'Here is some text and your Avatar'));

// The banner's layout at every position, as the core lays the window's out
// (LayBanner) for what the banner now is: its size, each position's sample
// text as this page's font measures it, the avatar's size. Asked again when
// any of those change; a new position is then drawn at once.
let layouts = null;
let layoutsFor = '';
function LayoutRequest(canvas) {
  const context = canvas.getContext('2d');
  context.font = kBannerFont;
  const textWidths = Object.fromEntries([...kPositions.values()].map(
    (at) => [at.code, Math.round(context.measureText(SampleText(at)).width)]));
  return {
    width: canvas.width, height: canvas.height, textWidths,
    avatarWidth: avatar?.canvas.width ?? 0, avatarHeight: avatar?.height ?? 0,
  };
}
async function LayOut(request, key) {
  layoutsFor = key;
  let made;
  try {
    made = await Core.bannerLayouts(request);
  } catch {
    if (layoutsFor === key) layoutsFor = '';  // asked again at the next drawing
    return;
  }
  if (layoutsFor !== key) return;
  layouts = made;
  DrawBanner();
}

// The window's banner: black, the sample text in white, and the avatar at
// its own size where the layout puts its copies. It is drawn as large as
// the window's, or larger where the avatar's copies and the text need more
// room to stand whole, and shown scaled down to the room the page has (a
// phone's): the avatar is always seen whole. Drawn at once, with the layout
// the core gave last while it lays out the banner as it now is.
export function DrawBanner() {
  const canvas = $('banner');
  const textWidths = Object.values(LayoutRequest(canvas).textWidths);
  const avatarWidth = avatar?.canvas.width ?? 0;
  // A copy on each side of the text, each a gap from it, and a pixel spare.
  const width = Math.max(kRules.bannerWidth, Math.max(...textWidths) + 2 * (avatarWidth + kRules.bannerGap) + 2);
  const height = Math.max(kRules.bannerHeight, avatar?.canvas.height ?? 0);
  if (canvas.width !== width) canvas.width = width;
  if (canvas.height !== height) canvas.height = height;
  const room = Math.floor(canvas.parentElement.clientWidth) - 2;  // its border
  canvas.style.width = `${Math.max(1, Math.min(width, room > 0 ? room : width))}px`;
  const request = LayoutRequest(canvas);
  const key = JSON.stringify(request);
  if (key !== layoutsFor) LayOut(request, key);
  const context = canvas.getContext('2d');
  context.fillStyle = 'black';
  context.fillRect(0, 0, canvas.width, canvas.height);
  const at = kPositions.get($('position').value) ?? kPositions.values().next().value;
  const layout = layouts?.[at.code];
  if (!layout) return;
  context.font = kBannerFont;
  context.textBaseline = 'top';
  context.fillStyle = 'white';
  const text = SampleText(at);
  const gap = at.middle && avatar ? / {2,}/.exec(text) : null;
  if (gap && context.measureText(gap[0]).width < avatarWidth + 2 * kRules.bannerGap) {
    // The avatar is wider than the gap the text leaves for it: the text's
    // halves stand either side of it, a gap away, so that it covers none
    // of their words.
    const [avatarLeft] = layout.avatarLefts;
    context.textAlign = 'right';
    context.fillText(text.slice(0, gap.index), avatarLeft - kRules.bannerGap, layout.textTop);
    context.textAlign = 'left';
    context.fillText(text.slice(gap.index + gap[0].length), avatarLeft + avatarWidth + kRules.bannerGap, layout.textTop);
  } else {
    context.fillText(text, layout.textLeft, layout.textTop);
  }
  if (!avatar) return;
  for (const left of layout.avatarLefts) context.drawImage(avatar.canvas, left, layout.avatarTop + avatar.top);
}
