'use strict';
// The page's front end: the window's controls, with the core (the same as
// the desktop's, in WebAssembly) at work in a worker so that the page stays
// responsive. Nothing the user gives leaves the machine.

const kTexts = {
  pl: {
    language: 'Język:', pictureHeading: 'Logo/Avatar', picture: 'Obraz', position: 'Położenie',
    frames: 'Klatki', time: 'Czas', linesHeading: 'Linie napisów', frameLines: 'Linie klatkowe',
    timeLines: 'Linie czasowe', copy: 'Kopiuj', filmsHeading: 'Dopisz do filmów', films: 'Filmy',
    overlayFrom: 'Nakładka od', overlayTo: 'Nakładka do', overlayHeight: 'Wysokość nakładki',
    preparation: 'Przygotowanie avatara', height: 'Wysokość', fit: 'Dopasuj do odtwarzaczy', colours: 'Kolory',
    dithering: 'Rozpraszanie', keyColour: 'Kolor przezroczysty', useAvatar: 'Użyj tego avatara',
    readout: '%1 x %2 pikseli, %3 kolorów, archiwum %4 bajtów, najdłuższa linia %5 znaków (odtwarzacz zachowa 2047)',
    tooLarge: '%1: obraz jest zbyt duży (%2 x %3 pikseli; najwyżej 33554432)',
    unreadable: '%1: nie daje się odczytać jako obraz',
    framesNote: 'To nie zakres klatek jak {733}{777}: wpisane tak, jak jest',
    timeNote: 'To nie czas jak 00:00:30: wpisany tak, jak jest',
    badOverlayTime: 'Czas nakładki nie jest czasem jak 0:00:02.50',
    copied: 'Skopiowano.', working: 'Pracuję…', ready: 'Gotowe.', loaded: 'Wczytano: %1',
    added: '%1: %2 linii dodano', replaced: '%1: %2 linii zastąpiło %3, które miał', download: 'Pobierz',
  },
  en: {
    language: 'Language:', pictureHeading: 'Logo/Avatar', picture: 'Picture', position: 'Position',
    frames: 'Frames', time: 'Time', linesHeading: 'Subtitle lines', frameLines: 'Frame-based lines',
    timeLines: 'Time-based lines', copy: 'Copy', filmsHeading: 'Append to films', films: 'Films',
    overlayFrom: 'Overlay from', overlayTo: 'Overlay to', overlayHeight: 'Overlay height',
    preparation: 'Preparing the avatar', height: 'Height', fit: 'Fit for players', colours: 'Colours',
    dithering: 'Dithering', keyColour: 'Key colour', useAvatar: 'Use this avatar',
    readout: '%1 x %2 pixels, %3 colours, archive %4 bytes, longest line %5 characters (a player keeps 2047)',
    tooLarge: '%1: too large a picture (%2 x %3 pixels; at most 33554432)',
    unreadable: '%1: does not read as a picture',
    framesNote: 'Not a frame range such as {733}{777}: carried as typed',
    timeNote: 'Not a time such as 00:00:30: carried as typed',
    badOverlayTime: 'The overlay\'s time is not a time such as 0:00:02.50',
    copied: 'Copied.', working: 'Working…', ready: 'Ready.', loaded: 'Loaded: %1',
    added: '%1: %2 lines added', replaced: '%1: %2 lines replaced the %3 it had', download: 'Download',
  },
};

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
const Say = (key, ...values) => kTexts[language][key].replace(/%(\d)/g, (_, n) => values[n - 1]);

function ShowTexts() {
  document.documentElement.lang = language;
  $('language').value = language;
  for (const element of document.querySelectorAll('[data-text]')) element.textContent = Say(element.dataset.text);
  CheckDisplays();
}

function Status(text) { $('status').textContent = text; }

// The core in a worker: each call a message, each answer matched by its id.
const core = (() => {
  const glue = `
    let core;
    const ready = TresslingCore().then((module) => { core = module; });
    onmessage = async (event) => {
      await ready;
      const { id, op, args } = event.data;
      let result;
      try { result = core[op](...args); } catch (error) { result = { error: String(error) }; }
      postMessage({ id, result }, result && result.bytes ? [result.bytes.buffer] : []);
    };`;
  const source = new Blob([$('core').textContent, glue], { type: 'text/javascript' });
  const worker = new Worker(URL.createObjectURL(source));
  const waiting = new Map();
  let next = 0;
  worker.onmessage = (event) => {
    waiting.get(event.data.id)(event.data.result);
    waiting.delete(event.data.id);
  };
  return (op, ...args) => new Promise((resolve) => {
    waiting.set(++next, resolve);
    worker.postMessage({ id: next, op, args });
  });
})();

const kFrames = /^\{\d+\}\{\d*\}$/;
const kTime = /^\d{1,2}:[0-5]\d:[0-5]\d$/;

function CheckDisplays() {
  for (const [id, pattern, note] of [['frames', kFrames, 'framesNote'], ['time', kTime, 'timeNote']]) {
    const usual = pattern.test($(id).value);
    $(id).setAttribute('aria-invalid', usual ? 'false' : 'true');
    $(id + '-note').textContent = usual ? '' : Say(note);
  }
}

async function Regenerate() {
  const blocks = await core('blocks', $('frames').value, $('time').value, $('position').value);
  if (blocks.error) {
    Status(blocks.error);
    return;
  }
  $('frame-lines').value = blocks.frame;
  $('time-lines').value = blocks.time;
  document.body.dataset.ready = 'true';
}

async function BytesOf(file) { return new Uint8Array(await file.arrayBuffer()); }

// The pixels of a picture the browser reads, as they are in the file: no
// colour management and no premultiplied alpha (a 2D canvas would keep
// them premultiplied and lose bits), read back through WebGL.
async function DecodePixels(file) {
  const bitmap = await createImageBitmap(file, { premultiplyAlpha: 'none', colorSpaceConversion: 'none' });
  const { width, height } = bitmap;
  if (width * height > 32 * 1024 * 1024) {
    bitmap.close();
    return { error: Say('tooLarge', file.name, width, height) };
  }
  const gl = new OffscreenCanvas(width, height).getContext('webgl2');
  gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
  gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
  gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, gl.RGBA, gl.UNSIGNED_BYTE, bitmap);
  gl.bindFramebuffer(gl.FRAMEBUFFER, gl.createFramebuffer());
  gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, gl.getParameter(gl.TEXTURE_BINDING_2D), 0);
  const rgba = new Uint8Array(width * height * 4);
  gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
  bitmap.close();
  return { width, height, rgba };
}

let source = null;  // the picture being prepared: {name, width, height, rgba}

function PrepareArgs(take) {
  const fit = $('prepare-fit').checked ? 2047 : 0;
  return [source.name, source.rgba, source.width, source.height, +$('prepare-height').value || 48, fit,
          +$('prepare-colours').value, $('prepare-dither').checked, $('prepare-key').value.trim(),
          $('frames').value, $('time').value, $('position').value, take];
}

async function Preview() {
  if (!source) return;
  const made = await core('prepare', ...PrepareArgs(false));
  $('readout').textContent = made.error
    ? made.error : Say('readout', made.width, made.height, made.colours, made.archive, made.longest);
}

async function UseAvatar() {
  const made = await core('prepare', ...PrepareArgs(true));
  if (made.error) {
    Status(made.error);
    return;
  }
  $('preparation').hidden = true;
  await Regenerate();
  Status(Say('loaded', source.name));
}

async function PreparePicture(file) {
  let decoded;
  try {
    decoded = await DecodePixels(file);
  } catch {
    decoded = { error: Say('unreadable', file.name) };
  }
  if (decoded.error) {
    Status(decoded.error);
    return;
  }
  source = { name: file.name, ...decoded };
  $('preparation').hidden = false;
  await Preview();
  Status('');
}

async function LoadPicture(file) {
  if (!/\.(bmp|ico|wmf|emf|txt|sub|ass|ssa)$/i.test(file.name)) return PreparePicture(file);
  Status(Say('working'));
  const loaded = await core('loadPicture', file.name, await BytesOf(file));
  if (loaded.error) {
    Status(loaded.error);
    return;
  }
  if (loaded.position) $('position').value = loaded.position;
  if (loaded.format === 'frames') $('frames').value = loaded.display;
  if (loaded.format === 'time') $('time').value = loaded.display;
  if (loaded.from) $('overlay-from').value = loaded.from;
  if (loaded.to) $('overlay-to').value = loaded.to;
  CheckDisplays();
  await Regenerate();
  Status(Say('loaded', file.name));
}

// "H:MM:SS" or "H:MM:SS.CC" in centiseconds; -1 for an empty field, null
// for one that is not a time.
function Centiseconds(text) {
  if (text.trim() === '') return -1;
  const match = /^(\d):([0-5]\d):([0-5]\d)(?:\.(\d\d))?$/.exec(text.trim());
  if (!match) return null;
  return ((+match[1] * 60 + +match[2]) * 60 + +match[3]) * 100 + +(match[4] || 0);
}

async function AppendToFilms(files) {
  const list = $('results');
  list.replaceChildren();
  let from = Centiseconds($('overlay-from').value), to = Centiseconds($('overlay-to').value);
  if (from === null || to === null) {
    Status(Say('badOverlayTime'));
    return;
  }
  if (from >= 0 && to < 0) to = 3000;
  if (to >= 0 && from < 0) from = 0;
  Status(Say('working'));
  for (const file of files) {
    const result = await core('appendTo', file.name, await BytesOf(file), $('frames').value, $('time').value,
                             $('position').value, from, to, +$('overlay-height').value || 0);
    const item = document.createElement('li');
    if (result.error) {
      item.textContent = result.error;
    } else {
      item.textContent = result.replaced > 0 ? Say('replaced', file.name, result.added, result.replaced)
                                             : Say('added', file.name, result.added);
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([result.bytes], { type: 'application/octet-stream' }));
      link.download = file.name;
      link.textContent = Say('download');
      item.append(link);
    }
    list.append(item);
  }
  Status(Say('ready'));
}

async function Copy(id) {
  const area = $(id);
  try {
    await navigator.clipboard.writeText(area.value);
  } catch {
    area.select();
    document.execCommand('copy');
  }
  Status(Say('copied'));
}

$('language').addEventListener('change', () => { language = $('language').value; ShowTexts(); });
$('picture').addEventListener('change', () => { if ($('picture').files[0]) LoadPicture($('picture').files[0]); });
$('position').addEventListener('change', Regenerate);
for (const id of ['frames', 'time']) {
  $(id).addEventListener('input', CheckDisplays);
  $(id).addEventListener('change', Regenerate);
}
$('films').addEventListener('change', () => AppendToFilms([...$('films').files]));
for (const id of ['prepare-height', 'prepare-fit', 'prepare-colours', 'prepare-dither', 'prepare-key']) {
  $(id).addEventListener('change', Preview);
}
$('prepare-use').addEventListener('click', UseAvatar);
$('copy-frame').addEventListener('click', () => Copy('frame-lines'));
$('copy-time').addEventListener('click', () => Copy('time-lines'));
document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => {
  event.preventDefault();
  const files = [...event.dataTransfer.files];
  const films = files.filter((file) => /\.(txt|sub|ass|ssa)$/i.test(file.name));
  const pictures = files.filter((file) => !films.includes(file));
  (pictures.length ? LoadPicture(pictures[0]) : Promise.resolve()).then(() => films.length && AppendToFilms(films));
});

ShowTexts();
Regenerate();
