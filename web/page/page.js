// The page's front end: the window's controls, with the core (the same as
// the desktop's, in WebAssembly) at work in a worker so that the page stays
// responsive. Nothing the user gives leaves the machine. Here: the fields
// and their notes, the blocks, the events, and the start. The other parts:
// texts.js (the words), protocol.js and core.js (the worker and its
// operations), banner.js, pictures.js and films.js; web/assemble.mjs bundles
// them into the page's one script.
import { DrawBanner, FetchAvatar } from './banner.js';
import { Core, HearCore, WordsOf } from './core.js';
import { AppendToFilms, EndWork, FilmsWithHandles, Progress, StopWork, TakeDropped } from './films.js';
import { ForgetAvatar, HoldAgain, LoadPicture, Preview, UseAvatar } from './pictures.js';
import { $, Language, SayStatusAgain, SetLanguage, Say, Status, Word, kRules } from './texts.js';

// What the core said of the fields' values at the last look, and of the
// blocks' lines: the words of each note, or null.
let notes = {};

// Each note: the fields it is of, and where it is said.
const kNotes = {
  frames: [['frames'], 'frames-note'], time: [['time'], 'time-note'],
  overlay: [['overlay-from', 'overlay-to'], 'overlay-note'], height: [['overlay-height'], 'overlay-height-note'],
  fade: [['overlay-fade'], 'overlay-fade-note'],
  longLines: [[], 'long-lines-note'],
};

function ShowNotes() {
  for (const [note, [fields, element]] of Object.entries(kNotes)) {
    const words = notes[note] ? Word(notes[note]) : '';
    for (const id of fields) $(id).setAttribute('aria-invalid', words ? 'true' : 'false');
    $(element).textContent = words;
  }
}

// The fields of the session's values, by the names the core gives them.
const kFields = {
  position: 'position', frames: 'frames', time: 'time', from: 'overlay-from', to: 'overlay-to', height: 'overlay-height',
  fade: 'overlay-fade', corner: 'overlay-corner', shapes: 'overlay-traced',
};
// A field's value; the box for smooth shapes gives the core's option for
// either way of drawing (kRules.shapes: exact first).
function FieldValue(id) {
  const field = $(id);
  if (field.type !== 'checkbox') return field.value;
  return kRules.shapes[field.checked ? 1 : 0].option;
}
function ShowValue(id, value) {
  if ($(id).type === 'checkbox') $(id).checked = value === kRules.shapes[1].option;
  else $(id).value = value;
}
export const FieldValues = () => Object.fromEntries(Object.entries(kFields).map(([value, id]) => [value, FieldValue(id)]));

// Hands the fields' values to the core's session, which keeps, checks and
// words them as the window does, and shows what it says of them.
export async function TakeValues() {
  let said;
  try {
    said = await Core.takeValues(FieldValues());
  } catch {
    return {};  // a core started again takes them at the next look
  }
  notes = { ...said, longLines: notes.longLines };
  ShowNotes();
  return said;
}

// Shows the session's values in the fields (after a film's avatar is
// loaded), but not in a field changed since it stood as before (FieldValues
// when the work began): what the user types while the page works stands.
export function ShowValues(values, before) {
  for (const [value, id] of Object.entries(kFields)) {
    if (FieldValue(id) === before[value]) ShowValue(id, values[value]);
  }
}

// The most of a block a text area shows: a browser lays out a text area of
// a large picture's lines (tens of megabytes, lines of millions of digits)
// for many seconds. A larger block is held whole for the copy button and
// the films, and said beside its box rather than cut.
const kShownBytes = 1024 * 1024;
const blocks = { frame: new Uint8Array(), time: new Uint8Array() };
const Text = (bytes) => new TextDecoder().decode(bytes);

function ShowBlock(which) {
  const bytes = blocks[which];
  const shown = bytes.length <= kShownBytes;
  let lines = 0;
  for (let at = bytes.indexOf(10); at >= 0; at = bytes.indexOf(10, at + 1)) ++lines;
  $(`${which}-lines`).value = shown ? Text(bytes) : '';
  $(`${which}-lines-note`).textContent = shown ? '' : Say('tooLongToShow', bytes.length, lines);
}

// The blocks being made, which Copy waits for: it copies the lines the
// fields ask for, never those of a moment ago.
let remaking = Promise.resolve();
export function Regenerate() {
  remaking = remaking.catch(() => {}).then(RemakeBlocks);
  return remaking;
}

async function RemakeBlocks() {
  DrawBanner();
  await TakeValues();
  let made;
  try {
    made = await Core.blocks();
  } catch (error) {
    Status(() => Word(WordsOf(error)));
    return;
  }
  blocks.frame = made.frame;
  blocks.time = made.time;
  notes.longLines = made.longLines;
  ShowNotes();
  ShowBlock('frame');
  ShowBlock('time');
  document.body.dataset.ready = 'true';
}

async function Copy(which) {
  let made = false;
  const pending = remaking.catch(() => {}).then(() => { made = true; });
  await Promise.resolve();
  if (!made) Status(() => Say('makingLines'));
  await pending;
  try {
    await navigator.clipboard.writeText(Text(blocks[which]));
  } catch {
    const area = $(`${which}-lines`);
    if (!area.value) return Status(() => Say('notCopied'));
    area.select();
    document.execCommand('copy');
  }
  Status(() => Say('copied'));
}

// A new core holds the old one's avatar again (again), or the built-in one:
// then what was being prepared is gone too. The lines are made anew for the
// fields, and, unless the user stopped the work (told false), the page says
// what became of the avatar.
async function CoreRestarted(told, again) {
  if (!again) ForgetAvatar();
  EndWork();
  await FetchAvatar();
  await Regenerate();
  if (told) Status(() => Say(again ? 'coreRestarted' : 'coreRestartedLost'));
}

// The built-in avatar's blocks for the fields' first values, made by the
// same core when the page was built: shown at once, while the core starts.
function ShowFirstBlocks() {
  const first = JSON.parse($('first-blocks').textContent);
  const encoder = new TextEncoder();
  blocks.frame = encoder.encode(first.frame);
  blocks.time = encoder.encode(first.time);
  ShowBlock('frame');
  ShowBlock('time');
  performance.mark('tressling-first-blocks');  // for the benchmark
  document.body.dataset.ready = 'true';
}

function ShowTexts() {
  document.documentElement.lang = Language();
  $('language').value = Language();
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = Say(element.dataset.text);
  for (const element of document.querySelectorAll('[data-label]')) {
    element.setAttribute('aria-label', Say(element.dataset.label));
  }
  SayStatusAgain();
  for (const item of document.querySelectorAll('li')) if (item.say) item.firstChild.textContent = item.say();
  for (const [index, { entry }] of kRules.corners.entries()) $('overlay-corner').options[index].textContent = Word(entry);
  $('overlay-traced-label').textContent = Word(kRules.shapes[1].entry);
  ShowNotes();
  ShowBlock('frame');
  ShowBlock('time');
  DrawBanner();
}


$('language').addEventListener('change', () => {
  SetLanguage($('language').value);
  ShowTexts();
});
// A file input is emptied once its files are taken, so that the same file
// can be chosen again.
function TakeFiles(input) {
  const files = [...input.files];
  input.value = '';
  return files;
}
// Work on films, one choice at a time: a second choice waits for the first,
// which its confirmation never covers.
let filmsWork = Promise.resolve();
const InTurn = (work) => { filmsWork = filmsWork.then(work, work); return filmsWork; };

$('picture').addEventListener('change', () => {
  const [file] = TakeFiles($('picture'));
  if (file) InTurn(() => LoadPicture(file));
});
$('position').addEventListener('change', Regenerate);
for (const id of ['frames', 'time']) {
  $(id).addEventListener('input', TakeValues);
  $(id).addEventListener('change', Regenerate);
}
for (const id of ['overlay-from', 'overlay-to', 'overlay-height', 'overlay-fade', 'overlay-corner', 'overlay-traced']) {
  $(id).addEventListener('input', TakeValues);
}
// Where the overlay may stand, as the core names each place.
for (const { option } of kRules.corners) $('overlay-corner').append(new Option('', option));
$('films').addEventListener('change', () => {
  const films = TakeFiles($('films')).map((file) => ({ file }));
  InTurn(() => AppendToFilms(films));
});
// Where the browser lets a page write back the files it was given.
if ('showOpenFilePicker' in window) {
  $('save-in-place').hidden = false;
  $('save-in-place').addEventListener('click', async () => {
    let handles;
    try {
      handles = await window.showOpenFilePicker({
        multiple: true, types: [{ description: Say('films'), accept: { 'text/plain': kRules.filmExtensions } }],
      });
    } catch {
      return;  // the user closed the picker
    }
    const films = await FilmsWithHandles(handles);
    InTurn(() => AppendToFilms(films));
  });
}
for (const id of ['prepare-height', 'prepare-fit', 'prepare-colours', 'prepare-dither', 'prepare-key']) {
  $(id).addEventListener('change', Preview);
}
$('prepare-use').addEventListener('click', UseAvatar);
$('cancel-work').addEventListener('click', StopWork);
$('copy-frame').addEventListener('click', () => Copy('frame'));
$('copy-time').addEventListener('click', () => Copy('time'));
window.addEventListener('resize', DrawBanner);
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', async (event) => {
  event.preventDefault();
  // Handles are asked for while the drop lasts; they let films be saved in place.
  const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file');
  const handles = items.map((item) => item.getAsFileSystemHandle?.() ?? null);
  const files = items.map((item) => item.getAsFile());
  const dropped = await Promise.all(files.map(async (file, index) => {
    const handle = await handles[index];
    return { file, handle: handle?.kind === 'file' ? handle : null };
  }));
  InTurn(() => TakeDropped(files, dropped));
});

HearCore({ progress: Progress, holdAgain: HoldAgain, restarted: CoreRestarted });
ShowTexts();
ShowFirstBlocks();
FetchAvatar();
