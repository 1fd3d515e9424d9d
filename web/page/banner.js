// The preview banner, drawn as the window draws it, and the avatar as the
// core gives it to be drawn.

// A picture as the core gives it to be drawn ({width, height, top, rgba}:
// the rows from top on, the transparent pixels fully transparent) as
// {canvas, height, top}; null for an empty picture.
function PictureOf(drawn) {
  if (!drawn.width || !drawn.height) return null;
  const band = new ImageData(new Uint8ClampedArray(drawn.rgba.buffer), drawn.width);
  const canvas = new OffscreenCanvas(band.width, band.height);
  canvas.getContext('2d').putImageData(band, 0, 0);
  return { canvas, height: drawn.height, top: drawn.top };
}

let avatar = null;  // the picture held, once the core has given it

async function FetchAvatar() {
  const drawn = await Core.avatar({ rows: $('banner').height });
  avatar = drawn.error ? null : PictureOf(drawn);
  DrawBanner();
}

// The window's banner width; a narrower screen gets a narrower banner.
const kBannerWidth = 495;
// Where each position draws the avatar, by its code, as the core has it.
const kPositions = new Map(JSON.parse($('positions').textContent).map((position) => [position.code, position]));

// The window's banner: black, the sample text in white 14 points (19
// pixels) with its top-left corner at (L, 25), L = (W - tw) div 2, and the
// avatar at its own size beside it, on both sides or in the middle.
function DrawBanner() {
  const canvas = $('banner');
  // As wide as the window's where there is room, else the room there is:
  // the avatar is drawn pixel for pixel either way.
  const room = Math.floor(canvas.parentElement.clientWidth) - 2;  // its border
  const width = Math.max(1, Math.min(kBannerWidth, room > 0 ? room : kBannerWidth));
  if (canvas.width !== width) canvas.width = width;
  const context = canvas.getContext('2d');
  const W = canvas.width, H = canvas.height;
  const at = kPositions.get($('position').value) ?? kPositions.values().next().value;
  context.fillStyle = 'black';
  context.fillRect(0, 0, W, H);
  const text = at.middle ? Translated('TBanner', 'Subtitles by:                Enjoy the film!')
                       : Translated('TBanner', 'Here is some text and your Avatar');
  context.font = '19px Arial, "Liberation Sans", sans-serif';
  context.textBaseline = 'top';
  context.fillStyle = 'white';
  const tw = Math.round(context.measureText(text).width);
  const L = Math.trunc((W - tw) / 2);
  context.fillText(text, L, 25);
  if (!avatar) return;
  const { canvas: picture, height: h, top } = avatar;
  const w = picture.width, y = Math.trunc((H - h) / 2) + top;
  if (at.left) context.drawImage(picture, L - w - 10, y);
  if (at.right) context.drawImage(picture, W - L + 10, y);
  if (at.middle) context.drawImage(picture, Math.trunc(W / 2) - Math.trunc(w / 2), y);
}
