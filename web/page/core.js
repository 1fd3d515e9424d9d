// The core in its worker (started by start.js): each call a message, each
// answer matched by its id; what a call tells of its progress goes to
// Progress.
// The worker's messages: {id, op, args: [request]} to it, {id, result} and
// {id, progress: [part, done, total]} back; {id, result, dead} when the core
// aborted.
// A core that stops (aborted, its worker failed, or gone without a word, as
// a browser may end a worker: silent while it should start a call, or for
// longer than any call takes) is started again: the calls waiting on it are answered, and the page holds its
// avatar again (CoreRestarted). Long work is stopped the same way, at the
// user's word (core.cancel): the core works on one call at a time and hears
// nothing while it works, and a page opened from the disk has no memory it
// may share with its worker. Its calls are answered {cancelled: true}.
let coreSilenceLimit = 60000;  // milliseconds, for a call being worked on
const kIdleCoreLimit = 2000;  // milliseconds, for a warm core to start a call
const core = (() => {
  const waiting = new Map();
  let next = 0;
  let heard = performance.now();
  let warm = false;  // ready for calls, and working on none (working is null)
  let working = null;
  function Listen(worker) {
    worker.onmessage = (event) => {
      heard = performance.now();
      if (event.data.warm) return void (warm = true);
      if (event.data.started) return void (working = event.data.id);
      if (event.data.progress) return Progress(...event.data.progress);
      if (working === event.data.id) working = null;
      waiting.get(event.data.id)?.(event.data.result);
      waiting.delete(event.data.id);
      if (event.data.dead) Restart();
    };
    worker.onerror = () => Restart();
  }
  // Calls made after a restart wait until the new core holds the avatar again.
  let restored = Promise.resolve();
  // Counts the user's stops: a call still reading its file when one comes
  // is answered as those waiting are.
  let stops = 0;
  function Restart(answer = { error: Say('coreStopped') }) {
    if (answer.cancelled) ++stops;
    coreWorker.terminate();
    coreWorker = StartCore();
    Listen(coreWorker);
    heard = performance.now();
    warm = false;
    working = null;
    const answers = [...waiting.values()];
    waiting.clear();
    restored = HoldAgain(Post).catch(() => false);
    restored.then((again) => CoreRestarted(!answer.cancelled, again));
    for (const give of answers) give(answer);
  }
  setInterval(() => {
    if (!waiting.size) return;
    const silent = performance.now() - heard;
    if (silent > coreSilenceLimit || (warm && working === null && silent > kIdleCoreLimit)) Restart();
  }, 250);
  Listen(coreWorker);
  // A file given is read here, on the page's thread, where every engine
  // lets a page read what the user chose (WebKit's workers cannot, from
  // file://), and its bytes are moved to the worker, not copied.
  async function Post(op, request) {
    const stopsBefore = stops;
    const fields = Object.entries(request);
    const file = fields.find(([, value]) => value instanceof File)?.[1];
    let given;
    try {
      given = Object.fromEntries(await Promise.all(fields.map(async ([field, value]) =>
        [field, value instanceof File ? new Uint8Array(await value.arrayBuffer()) : value])));
    } catch (error) {
      // A file the browser cannot read (gone, or a folder): the core's words.
      return { error: { pattern: 'Cannot open file "%1". %2', values: [file.name, String(error.message || error)] } };
    }
    if (stops !== stopsBefore) return { cancelled: true };
    return new Promise((resolve) => {
      if (!waiting.size) heard = performance.now();
      waiting.set(++next, resolve);
      coreWorker.postMessage({ id: next, op, args: [given] },
                             Object.values(given).filter((value) => value instanceof Uint8Array).map((value) => value.buffer));
    });
  }
  const call = async (op, request) => {
    await restored;
    return Post(op, request);
  };
  call.cancel = () => Restart({ cancelled: true });
  return call;
})();

// The core's operations: the one protocol between the page and its worker
// (web/TresslingWeb.cpp answers it). Each takes one request of named fields,
// every one required, and gives one answer. A file is given as a File (its
// bytes are what the core gets); the core's words are {pattern, values} (see
// Word). Any answer but nameKind's and sortFiles' may instead be {error:
// words}; and while the core is started again every waiting call is
// answered {error} (it stopped) or {cancelled: true} (the user stopped it).
// post, where given, calls the core past the wait for a restart (for
// HoldAgain alone).
function Operation(op, fields) {
  return (request = {}, post = core) => {
    for (const field of fields) {
      if (!(field in request)) throw new Error(`the core's ${op} needs ${field}`);
    }
    return post(op, request);
  };
}
const Core = {
  // {position (a code), frames, time, from, to, height}: the fields as
  // typed -> {frames, time, overlay, height}, each the words of its note or
  // null. The session takes them, each changed one as the user's choice.
  takeValues: Operation('takeValues', ['position', 'frames', 'time', 'from', 'to', 'height', 'fade', 'corner',
                                       'shapes']),
  // {name, bytes}: a BMP, ICO, WMF or EMF picture, or a film's avatar ->
  // {values: the session's (position, frames, time, from, to, height), empty}.
  loadPicture: Operation('loadPicture', ['name', 'bytes']),
  // {name, bytes}: a picture file the core's readers decode, held for
  // prepare -> null.
  holdSource: Operation('holdSource', ['name', 'bytes']),
  // {height, fit (0, or the longest line allowed), colours, dither, key,
  // take}: the avatar of the picture held, made and, with take, held as the
  // avatar -> {width, height, colours, archive, longest, chosen, drawn}, or
  // {badHeight: words} or {badKey: words} for a height or a key colour the
  // rules refuse.
  prepare: Operation('prepare', ['height', 'fit', 'colours', 'dither', 'key', 'take']),
  // {}: both blocks for the avatar and the values held -> {frame, time (each
  // its lines as UTF-8 bytes), longLines (words, or null)}.
  blocks: Operation('blocks', []),
  // {rows}: the avatar held as a banner of that many rows draws it ->
  // {width, height, top, rgba}.
  avatar: Operation('avatar', ['rows']),
  // {name, bytes}: a film, planned as tressling-cli append plans it; its
  // progress told on the way (Progress) -> {bytes (the film as it would be
  // written), planned, outcome (words)}.
  appendTo: Operation('appendTo', ['name', 'bytes']),
  // {width, height, textWidths (by position code), avatarWidth,
  // avatarHeight} -> {code: {textLeft, textTop, avatarTop, avatarLefts}}:
  // where the banner puts its text and the avatar's copies at each position.
  bannerLayouts: Operation('bannerLayouts', ['width', 'height', 'textWidths', 'avatarWidth', 'avatarHeight']),
  // {names}: files chosen or dropped together -> {picture (an index, or -1),
  // films (indexes), notTaken (words)}.
  sortFiles: Operation('sortFiles', ['names']),
  // {names, taken}: the films of a drop once its picture was loaded (taken)
  // or not -> {films (indexes of those appended), notTaken (words)}: none
  // of a picture not taken or of an empty one.
  dropFilms: Operation('dropFilms', ['names', 'taken']),
  // {name} -> 'film', 'avatar' (loaded as it is, a name of no picture
  // format refused so) or 'other' (prepared), as the window takes it.
  nameKind: Operation('nameKind', ['name']),
  // Stops the work being done (see above).
  cancel: () => core.cancel(),
};
