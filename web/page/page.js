'use strict';
// The page's front end: the window's controls, with the core (the same as
// the desktop's, in WebAssembly) at work in a worker so that the page stays
// responsive. Nothing the user gives leaves the machine.

const kTexts = {
  pl: {
    language: 'Język:', pictureHeading: 'Logo/Avatar', picture: 'Obraz', position: 'Położenie',
    frames: 'Klatki', time: 'Czas', preview: 'Podgląd', linesHeading: 'Linie napisów',
    frameLines: 'Linie klatkowe', timeLines: 'Linie czasowe', copy: 'Kopiuj',
    copyFrame: 'Kopiuj linie klatkowe', copyTime: 'Kopiuj linie czasowe', filmsHeading: 'Dopisz do filmów',
    films: 'Filmy', saveInPlace: 'Wybierz filmy do zapisania na miejscu…',
    overlayFrom: 'Nakładka od', overlayTo: 'Nakładka do', overlayHeight: 'Wysokość nakładki',
    preparation: 'Przygotowanie avatara', height: 'Wysokość', fit: 'Dopasuj do odtwarzaczy', colours: 'Kolory',
    dithering: 'Rozpraszanie', keyColour: 'Kolor przezroczysty', useAvatar: 'Użyj tego avatara',
    preparedPreview: 'Podgląd avatara',
    readout: '%1 x %2 pikseli, %3 kolorów, archiwum %4 bajtów, najdłuższa linia %5 znaków (odtwarzacz zachowa 2047)',
    tooLargeFile: '%1: zbyt duży plik (%2 bajtów; strona czyta najwyżej %3)',
    question: 'Dopisać linie avatara do plików napisów?', append: 'Dopisz', cancel: 'Anuluj',
    cancelled: 'Nic nie dopisano.',
    tooLongToShow: 'Linie mają %1 bajtów w %2 liniach: za dużo, by je tu pokazać. Przycisk Kopiuj kopiuje je całe, a filmy dostają je całe.',
    notCopied: 'Przeglądarka nie pozwala kopiować tych linii.',
    copied: 'Skopiowano.', makingLines: 'Tworzę linie…',
    coreStopped: 'Rdzeń strony przestał działać; ta praca nie została wykonana.',
    coreRestarted: 'Rdzeń strony przestał działać (przeglądarka mogła go zamknąć, by zwolnić pamięć) i został uruchomiony ponownie; avatar i pola są takie jak były.',
    coreRestartedLost: 'Rdzeń strony przestał działać (przeglądarka mogła go zamknąć, by zwolnić pamięć) i został uruchomiony ponownie: wczytany obraz przepadł, wrócił wbudowany avatar.',
    cancelWork: 'Przerwij', working: 'Pracuję…', appending: 'Dopisuję do %1 (%2 z %3)…', ready: 'Gotowe.', loaded: 'Wczytano: %1',
    download: 'Pobierz',
    saved: 'zapisano na miejscu', notSaved: 'nie zapisano na miejscu (%1)',
  },
  en: {
    language: 'Language:', pictureHeading: 'Logo/Avatar', picture: 'Picture', position: 'Position',
    frames: 'Frames', time: 'Time', preview: 'Preview', linesHeading: 'Subtitle lines',
    frameLines: 'Frame-based lines', timeLines: 'Time-based lines', copy: 'Copy',
    copyFrame: 'Copy the frame-based lines', copyTime: 'Copy the time-based lines', filmsHeading: 'Append to films',
    films: 'Films', saveInPlace: 'Choose films to save in place…',
    overlayFrom: 'Overlay from', overlayTo: 'Overlay to', overlayHeight: 'Overlay height',
    preparation: 'Preparing the avatar', height: 'Height', fit: 'Fit for players', colours: 'Colours',
    dithering: 'Dithering', keyColour: 'Key colour', useAvatar: 'Use this avatar',
    preparedPreview: 'Avatar preview',
    readout: '%1 x %2 pixels, %3 colours, archive %4 bytes, longest line %5 characters (a player keeps 2047)',
    tooLargeFile: '%1: too large a file (%2 bytes; the page reads at most %3)',
    question: 'Add the avatar lines to the subtitle files?', append: 'Append', cancel: 'Cancel',
    cancelled: 'Nothing was appended.',
    tooLongToShow: 'The lines come to %1 bytes in %2 lines: too many to show here. Copy copies them all, and films get them whole.',
    notCopied: 'The browser does not let the page copy these lines.',
    copied: 'Copied.', makingLines: 'Making the lines…',
    coreStopped: 'The page\'s core stopped; this work was not done.',
    coreRestarted: 'The page\'s core stopped (the browser may have ended it to free memory) and was started again; the avatar and the fields are as they were.',
    coreRestartedLost: 'The page\'s core stopped (the browser may have ended it to free memory) and was started again: the picture loaded is lost, and the built-in avatar is back.',
    cancelWork: 'Stop', working: 'Working…', appending: 'Appending to %1 (%2 of %3)…', ready: 'Ready.', loaded: 'Loaded: %1',
    download: 'Download',
    saved: 'saved in place', notSaved: 'not saved in place (%1)',
  },
};

// No file beyond 256 MiB is read: a picture, as on the desktop; a film,
// which shares the tab's memory with the page's copies of it.
const kMaxFileBytes = 256 * 1024 * 1024;

// The window's rule: the first of the browser's languages that we have;
// Polish for Polish and for languages we lack.
function ChosenLanguage(languages) {
  for (const language of languages) {
    const code = language.toLowerCase().slice(0, 2);
    if (code === 'en' || code === 'pl') return code;
  }
  return 'pl';
}

let language = ChosenLanguage(navigator.languages || [navigator.language || 'pl']);
const $ = (id) => document.getElementById(id);
const Put = (pattern, values) => pattern.replace(/%([1-9])/g, (_, n) => values[n - 1] ?? '');
const Say = (key, ...values) => Put(kTexts[language][key], values);

// The window's translations of the core's messages and the banner's texts,
// put into the page when it was built.
const kShared = JSON.parse($('texts').textContent);
const Translated = (context, source) => kShared[language][context]?.[source] || source;

// A message of the core's ({pattern, values}, or a plain value) in the
// page's language; one pass, so that a value is never read as a place.
function Word(text) {
  if (typeof text !== 'object') return String(text);
  return Put(Translated('Core', text.pattern), text.values.map(Word));
}

function ShowTexts() {
  document.documentElement.lang = language;
  $('language').value = language;
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = Say(element.dataset.text);
  for (const element of document.querySelectorAll('[data-label]')) {
    element.setAttribute('aria-label', Say(element.dataset.label));
  }
  $('status').textContent = statusSay();
  for (const item of document.querySelectorAll('li')) if (item.say) item.firstChild.textContent = item.say();
  ShowNotes();
  ShowBlock('frame');
  ShowBlock('time');
  DrawBanner();
}

// The status, said again in the other language when the language changes:
// say gives its words (a text is taken as it is).
let statusSay = () => '';
function Status(say) {
  statusSay = typeof say === 'function' ? say : () => say;
  $('status').textContent = statusSay();
}

// An item of a list that says something, said again when the language changes.
function Item(say) {
  const item = document.createElement('li');
  item.append(document.createElement('span'));
  item.say = say;
  item.firstChild.textContent = say();
  return item;
}

// The progress bar of long work on films: which of how many, and how far
// the core is with it (part 0 reading it, part 1 writing it).
const progress = { film: 0, films: 1 };
function Progress(part, done, total) {
  const bar = $('progress');
  bar.hidden = false;
  bar.value = (progress.film + (part + (total > 0 ? done / total : 1)) / 2) / progress.films;
}
function ShowWork(film, films, name) {
  Object.assign(progress, { film, films });
  Status(() => Say('appending', name, film + 1, films));
  $('progress').value = film / films;
  $('progress').hidden = false;
  $('cancel-work').hidden = false;
}
function EndWork() {
  $('progress').hidden = true;
  $('cancel-work').hidden = true;
}

// The core in its worker (started by start.js): each call a message, each
// answer matched by its id; what a call tells of its progress goes to
// Progress.
// A core that stops (aborted, its worker failed, or silent for longer than
// any call takes: the browser may end a worker without a word) is started
// again: the calls waiting on it are answered, and the page holds its
// avatar again (CoreRestarted). Long work is stopped the same way, at the
// user's word (core.cancel): the core works on one call at a time and hears
// nothing while it works, and a page opened from the disk has no memory it
// may share with its worker. Its calls are answered {cancelled: true}.
let coreSilenceLimit = 60000;  // milliseconds
const core = (() => {
  const waiting = new Map();
  let next = 0;
  let heard = performance.now();
  function Listen(worker) {
    worker.onmessage = (event) => {
      heard = performance.now();
      if (event.data.progress) return Progress(...event.data.progress);
      waiting.get(event.data.id)?.(event.data.result);
      waiting.delete(event.data.id);
      if (event.data.dead) Restart();
    };
    worker.onerror = () => Restart();
  }
  // Calls made after a restart wait until the new core holds the avatar again.
  let restored = Promise.resolve();
  function Restart(answer = { error: Say('coreStopped') }) {
    coreWorker.terminate();
    coreWorker = StartCore();
    Listen(coreWorker);
    heard = performance.now();
    const answers = [...waiting.values()];
    waiting.clear();
    restored = HoldAgain(Post).catch(() => false);
    restored.then((again) => CoreRestarted(!answer.cancelled, again));
    for (const give of answers) give(answer);
  }
  setInterval(() => {
    if (waiting.size && performance.now() - heard > coreSilenceLimit) Restart();
  }, 1000);
  Listen(coreWorker);
  // A file given is read here, on the page's thread, where every engine
  // lets a page read what the user chose (WebKit's workers cannot, from
  // file://), and its bytes are moved to the worker, not copied.
  async function Post(op, ...given) {
    const file = given.find((arg) => arg instanceof File);
    let args;
    try {
      args = await Promise.all(given.map(async (arg) => (arg instanceof File ? new Uint8Array(await arg.arrayBuffer()) : arg)));
    } catch (error) {
      // A file the browser cannot read (gone, or a folder): the core's words.
      return { error: { pattern: 'Cannot open file "%1". %2', values: [file.name, String(error.message || error)] } };
    }
    return new Promise((resolve) => {
      if (!waiting.size) heard = performance.now();
      waiting.set(++next, resolve);
      coreWorker.postMessage({ id: next, op, args },
                             args.filter((arg) => arg instanceof Uint8Array).map((arg) => arg.buffer));
    });
  }
  const call = async (op, ...given) => {
    await restored;
    return Post(op, ...given);
  };
  call.cancel = () => Restart({ cancelled: true });
  return call;
})();

// What the core said of the fields' values at the last look, and of the
// blocks' lines: the words of each note, or null.
let notes = {};

// Each note: the fields it is of, and where it is said.
const kNotes = {
  frames: [['frames'], 'frames-note'], time: [['time'], 'time-note'],
  overlay: [['overlay-from', 'overlay-to'], 'overlay-note'], height: [['overlay-height'], 'overlay-height-note'],
  longLines: [[], 'long-lines-note'],
};

function ShowNotes() {
  for (const [note, [fields, element]] of Object.entries(kNotes)) {
    const words = notes[note] ? Word(notes[note]) : '';
    for (const id of fields) $(id).setAttribute('aria-invalid', words ? 'true' : 'false');
    $(element).textContent = words;
  }
}

// Hands the fields' values to the core's session, which keeps, checks and
// words them as the window does, and shows what it says of them.
async function TakeValues() {
  const said = await core('takeValues', $('position').value, $('frames').value, $('time').value,
                          $('overlay-from').value, $('overlay-to').value, $('overlay-height').value);
  notes = { ...said, longLines: notes.longLines };
  ShowNotes();
  return said;
}

// Shows the session's values in the fields (after a film's avatar is loaded).
function ShowValues(values) {
  $('position').value = values.position;
  $('frames').value = values.frames;
  $('time').value = values.time;
  $('overlay-from').value = values.from;
  $('overlay-to').value = values.to;
  $('overlay-height').value = values.height;
}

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
  const drawn = await core('avatar', $('banner').height);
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
function Regenerate() {
  remaking = remaking.catch(() => {}).then(RemakeBlocks);
  return remaking;
}

async function RemakeBlocks() {
  DrawBanner();
  await TakeValues();
  const made = await core('blocks');
  if (made.error) {
    Status(() => Word(made.error));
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

// Why a file is not read: it is more than the page reads; or nothing.
function TooLarge(file) {
  return file.size > kMaxFileBytes ? Say('tooLargeFile', file.name, file.size, kMaxFileBytes) : null;
}

let source = null;  // the name of the picture being prepared, which the core holds
let sourceFile = null;  // and its file
// How a fresh core is given the avatar this one holds: a function of the
// way to call it, or null for the built-in avatar.
let held = null;

// Gives a fresh core the avatar, and the picture being prepared, that the
// one before held, calling it through post; true when all was held again.
async function HoldAgain(post) {
  const failed = (answer) => answer && (answer.error || answer.badKey);
  if (held && failed(await held(post))) return false;
  if (source && failed(await post('holdSource', source, sourceFile))) return false;
  return true;
}

// The avatar maker's options as the fields have them; the core checks them.
async function PrepareArgs(take) {
  await TakeValues();  // the lines measured carry the fields' texts
  const fit = $('prepare-fit').checked ? 2047 : 0;
  return [$('prepare-height').value, fit, +$('prepare-colours').value, $('prepare-dither').checked,
          $('prepare-key').value.trim(), take];
}

// What the core says of a key colour that is not one (its words), or nothing.
function ShowKeyNote(bad) {
  $('prepare-key').setAttribute('aria-invalid', bad ? 'true' : 'false');
  $('prepare-key-note').textContent = bad ? Word(bad) : '';
  $('prepare-use').disabled = !!bad;
}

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
async function Preview() {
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
  const made = await core('prepare', ...await PrepareArgs(false));
  if (!source) return;  // the preparation ended meanwhile
  ShowKeyNote(made.badKey);
  if (made.badKey) return;
  ShowPrepared(made.drawn);
  $('readout').textContent = made.error
    ? Word(made.error) : Say('readout', made.width, made.height, made.colours, made.archive, made.longest);
}

async function UseAvatar() {
  const args = await PrepareArgs(true);
  const made = await core('prepare', ...args);
  if (made.error || made.badKey) {
    if (made.error) Status(() => Word(made.error));
    return;
  }
  const [name, file] = [source, sourceFile];
  held = async (post) => (await post('holdSource', name, file)) || post('prepare', ...args);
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
  const refused = await core('holdSource', file.name, file);
  if (refused) {
    Status(() => Word(refused.error));
    return;
  }
  source = file.name;
  sourceFile = file;
  $('preparation').hidden = false;
  await Preview();
  Status('');
}

// A picture or a film's avatar, by what the core makes of its name: what
// the core said of it ({values, empty}, or {error}); nothing for a picture
// the avatar maker takes.
async function LoadPicture(file) {
  if (TooLarge(file)) return Status(() => TooLarge(file));
  if (await core('nameKind', file.name) === 'other') return PreparePicture(file);
  Status(() => Say('working'));
  await TakeValues();  // the fields as they stood count as given before this picture
  const loaded = await core('loadPicture', file.name, file);
  if (loaded.error) {
    Status(() => Word(loaded.error));
    return loaded;
  }
  ShowValues(loaded.values);
  held = (post) => post('loadPicture', file.name, file);
  // A picture loaded as it is ends any preparation: its avatar is this one.
  $('preparation').hidden = true;
  source = null;
  await FetchAvatar();
  await Regenerate();
  Status(() => Say('loaded', file.name));
  return loaded;
}

// What a film will get, or why not, as the confirmation says it: its words.
const Planned = (result) => () => (result.tooLarge ? TooLarge(result.tooLarge) : Word(result.error ?? result.planned));

// Asks once, listing each film; true when the user appends.
function Confirmed(lines) {
  const dialog = $('confirm');
  const list = $('confirm-list');
  list.replaceChildren(...lines.map(Item));
  return new Promise((resolve) => {
    dialog.addEventListener('close', () => resolve(dialog.returnValue === 'append'), { once: true });
    dialog.returnValue = '';
    dialog.showModal();
  });
}

// Saves a film in place: what to say of it, in the page's language.
async function SaveInPlace(handle, bytes) {
  try {
    if (handle.requestPermission && await handle.requestPermission({ mode: 'readwrite' }) !== 'granted') {
      return () => Say('notSaved', 'permission');
    }
    const writable = await handle.createWritable();
    await writable.write(bytes);
    await writable.close();
    return () => Say('saved');
  } catch (error) {
    return () => Say('notSaved', error.message || String(error));
  }
}

// Appends to each film (a File, with the handle it came from where the
// browser gave one) after one confirmation; each result is offered as a
// download, and saved in place where there is a handle.
async function AppendToFilms(films, notTaken = []) {
  const list = $('results');
  list.replaceChildren();
  const said = await TakeValues();
  if (said.height) return Status(() => Word(said.height));
  const results = [];
  for (const [index, { file, handle }] of films.entries()) {
    ShowWork(index, films.length, file.name);
    const result = TooLarge(file) ? { tooLarge: file } : await core('appendTo', file.name, file);
    if (result.cancelled) {
      EndWork();
      return Status(() => Say('cancelled'));
    }
    results.push({ file, handle, result });
  }
  EndWork();
  const others = notTaken.map((words) => () => Word(words));
  const refused = ({ result }) => result.error || result.tooLarge;
  if (results.every(refused)) {
    list.replaceChildren(...[...results.map(({ result }) => Planned(result)), ...others].map(Item));
    Status(() => Say('ready'));
    return;
  }
  if (!await Confirmed([...results.map(({ result }) => Planned(result)), ...others])) {
    Status(() => Say('cancelled'));
    return;
  }
  for (const { file, handle, result } of results) {
    if (refused({ result })) {
      list.append(Item(Planned(result)));
      continue;
    }
    const saved = handle ? await SaveInPlace(handle, result.bytes) : null;
    const item = Item(() => Word(result.outcome) + (saved ? `; ${saved()}` : ''));
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([result.bytes], { type: 'application/octet-stream' }));
    link.download = file.name;
    link.dataset.text = 'download';
    link.textContent = Say('download');
    item.append(link);
    list.append(item);
  }
  for (const say of others) list.append(Item(say));
  Status(() => Say('ready'));
}

async function FilmsWithHandles(handles) {
  return Promise.all(handles.map(async (handle) => ({ file: await handle.getFile(), handle })));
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

$('language').addEventListener('change', () => { language = $('language').value; ShowTexts(); });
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
for (const id of ['overlay-from', 'overlay-to', 'overlay-height']) $(id).addEventListener('input', TakeValues);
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
        multiple: true, types: [{ description: Say('films'), accept: { 'text/plain': ['.txt', '.sub', '.ass', '.ssa'] } }],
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
$('cancel-work').addEventListener('click', () => core.cancel());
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

// The files of one drop, sorted as the window sorts them.
async function TakeDropped(files, dropped) {
  // Sorted as the window sorts a drop: one picture, the films, and what is not taken.
  const sort = await core('sortFiles', files.map((file) => file.name));
  let films = sort.films.map((index) => dropped[index]);
  let notTaken = sort.notTaken;
  if (sort.picture >= 0) {
    const loaded = await LoadPicture(dropped[sort.picture].file);
    if (films.length && (!loaded || loaded.error || loaded.empty)) {
      // A picture the avatar maker takes waits for the user; films get no
      // lines of a picture not taken, nor of an empty one.
      notTaken = [...notTaken, ...await core('pictureRefused', films.map(({ file }) => file.name),
                                              !!loaded?.empty)];
      films = [];
    }
  }
  if (films.length) return AppendToFilms(films, notTaken);
  if (notTaken.length) {
    $('results').replaceChildren(...notTaken.map((words) => Item(() => Word(words))));
  }
}

// A new core holds the old one's avatar again (again), or the built-in one:
// then what was being prepared is gone too. The lines are made anew for the
// fields, and, unless the user stopped the work (told false), the page says
// what became of the avatar.
async function CoreRestarted(told, again) {
  if (!again) {
    held = null;
    source = null;
    $('preparation').hidden = true;
  }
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

ShowTexts();
ShowFirstBlocks();
FetchAvatar();
