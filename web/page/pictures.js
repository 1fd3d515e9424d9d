// Pictures: one loaded as it is (a BMP, an icon, a film's avatar), or one
// prepared into an avatar with the avatar maker's options; and how a fresh
// core is given the avatar the page holds.
import { FetchAvatar, PictureOf } from './banner.js';
import { Core, WordsOf } from './core.js';
import { TooLarge } from './films.js';
import { FieldValues, Regenerate, ShowValues, TakeValues } from './page.js';
import { $, kRules, Say, Status, Word } from './texts.js';

let source = null;  // the name of the picture being prepared, which the core holds
let sourceFile = null;  // and its file
// How a fresh core is given the avatar this one holds: a function of the
// way to call it, or null for the built-in avatar.
let held = null;

// Gives a fresh core the avatar, and the picture being prepared, that the
// one before held, calling it through post; true when all was held again.
export async function HoldAgain(post) {
  try {
    if (held && Refused(await held(post) ?? {})) return false;
    if (source) await Core.holdSource({ name: source, bytes: sourceFile }, post);
  } catch {
    return false;
  }
  return true;
}

// A new core that could not hold the avatar again holds the built-in one:
// what was being prepared is gone too.
export function ForgetAvatar() {
  held = null;
  source = null;
  $('preparation').hidden = true;
}

// The avatar maker's options as the fields have them; the core checks them.
async function PrepareOptions(take) {
  await TakeValues();  // the lines measured carry the fields' texts
  return {
    height: $('prepare-height').value, fit: $('prepare-fit').checked ? kRules.frameLineKept : 0, colours: +$('prepare-colours').value,
    dither: $('prepare-dither').checked, key: $('prepare-key').value.trim(), take,
  };
}

// What the core says of a height or a key colour the rules refuse, beside
// its field; the avatar is not taken until both are ones they let in.
function ShowFieldNotes(made) {
  for (const [field, bad] of [['prepare-height', made.badHeight], ['prepare-key', made.badKey]]) {
    $(field).setAttribute('aria-invalid', bad ? 'true' : 'false');
    $(`${field}-note`).textContent = bad ? Word(bad) : '';
  }
  $('prepare-use').disabled = !!(made.badHeight || made.badKey);
}
const Refused = (made) => made.badHeight || made.badKey;

// The avatar the options make, on black as the banner shows it.
function ShowPrepared(drawn) {
  const canvas = $('prepared');
  const context = canvas.getContext('2d');
  const picture = drawn && PictureOf(drawn)?.canvas;
  canvas.width = Math.max(1, picture?.width ?? 1);
  canvas.height = Math.max(1, picture?.height ?? 1);
  context.fillStyle = 'black';
  context.fillRect(0, 0, canvas.width, canvas.height);
  if (picture) context.drawImage(picture, 0, 0);
}

// One preview at a time: changes made while one is being made ask for one
// more, with the options as they then stand; the previews in between, no
// longer wanted, are never made.
let previewing = null;
let previewWanted = false;
export async function Preview() {
  previewWanted = true;
  if (previewing) return previewing;
  previewing = (async () => {
    while (previewWanted && source) {
      previewWanted = false;
      await PreviewOnce();
    }
  })();
  try {
    await previewing;
  } finally {
    previewing = null;
  }
}

async function PreviewOnce() {
  let made, failure = null;
  try {
    made = await Core.prepare(await PrepareOptions(false));
  } catch (error) {
    made = {};
    failure = WordsOf(error);
  }
  if (!source) return;  // the preparation ended meanwhile
  ShowFieldNotes(made);
  if (Refused(made)) return;
  ShowPrepared(made.drawn);
  $('readout').textContent = failure
    ? Word(failure) : Say('readout', made.width, made.height, made.colours, made.archive, made.longest, kRules.frameLineKept);
}

export async function UseAvatar() {
  const options = await PrepareOptions(true);
  let made;
  try {
    made = await Core.prepare(options);
  } catch (error) {
    Status(() => Word(WordsOf(error)));
    return;
  }
  if (Refused(made)) return;
  const [name, file] = [source, sourceFile];
  held = async (post) => {
    await Core.holdSource({ name, bytes: file }, post);
    return Core.prepare(options, post);
  };
  $('preparation').hidden = true;
  // The button is gone with the panel: the focus goes where the avatar is placed.
  $('position').focus();
  await FetchAvatar();
  await Regenerate();
  Status(() => Say('loaded', name));
  source = null;
}

// The core decodes the picture file's bytes, as the command line does.
async function PreparePicture(file) {
  Status(() => Say('working'));  // a photo takes a moment to decode
  try {
    await Core.holdSource({ name: file.name, bytes: file });
  } catch (error) {
    Status(() => Word(WordsOf(error)));
    return;
  }
  source = file.name;
  sourceFile = file;
  $('preparation').hidden = false;
  await Preview();
  Status('');
}

// A picture or a film's avatar, by what the core makes of its name: true
// once it is the avatar, false when it is not (the status says why); for a
// picture the avatar maker takes, false until the user takes the avatar.
export async function LoadPicture(file) {
  if (TooLarge(file)) {
    Status(() => TooLarge(file));
    return false;
  }
  const before = FieldValues();
  let loaded;
  try {
    if (await Core.nameKind({ name: file.name }) === 'other') {
      await PreparePicture(file);
      return false;
    }
    Status(() => Say('working'));
    await TakeValues();  // the fields as they stood count as given before this picture
    loaded = await Core.loadPicture({ name: file.name, bytes: file });
  } catch (error) {
    Status(() => Word(WordsOf(error)));
    return false;
  }
  ShowValues(loaded.values, before);
  held = (post) => Core.loadPicture({ name: file.name, bytes: file }, post);
  // A picture loaded as it is ends any preparation: its avatar is this one.
  $('preparation').hidden = true;
  source = null;
  await FetchAvatar();
  await Regenerate();
  Status(() => Say('loaded', file.name));
  return true;
}
