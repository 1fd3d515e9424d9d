// The core in its worker (started by start.js): each call a message, each
// answer matched by its id; what a call tells of its progress goes to the
// page's Progress (see HearCore).
// The worker's messages: {id, op, args: [request]} to it, {id, result} and
// {id, progress: [part, done, total]} back; {id, result, dead} when the core
// aborted. The operations are protocol.js's.
// A core that stops (aborted, its worker failed, or gone without a word, as
// a browser may end a worker: silent while it should start a call, or for
// longer than any call takes) is started again: the calls waiting on it are
// stopped (TCoreStopped), and the page holds its avatar again. Long work is
// stopped the same way, at the user's word (Core.cancel): the core works on
// one call at a time and hears nothing while it works, and a page opened
// from the disk has no memory it may share with its worker.
import { kOperations } from './protocol.js';
import { StartCore, firstWorker } from './start.js';
import { Say } from './texts.js';

// A call the core could not carry out: words, the core's.
export class TCoreError extends Error {
  constructor(words) {
    super('the core refused the call');
    this.words = words;
  }
}
// A call the core never finished: the user stopped the work (cancelled),
// or the core stopped and was started again.
export class TCoreStopped extends Error {
  constructor(cancelled) {
    super(cancelled ? 'the work was stopped' : 'the core stopped');
    this.cancelled = cancelled;
  }
}
// What to say of a call that failed: the core's words, or the page's own
// for a stop.
export function WordsOf(error) {
  if (error instanceof TCoreError) return error.words;
  if (error instanceof TCoreStopped) return error.cancelled ? Say('cancelled') : Say('coreStopped');
  return String(error?.message || error);
}

// What the page does when the core tells progress, and when a new core
// has been started: it gives it the old one's avatar (holdAgain, through
// the way to call it given, true when all was held again), then hears
// restarted(told, again): told unless the user stopped the work.
const hear = { progress: () => {}, holdAgain: async () => true, restarted: () => {} };
export function HearCore(hooks) { Object.assign(hear, hooks); }

let coreWorker = firstWorker;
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
      if (event.data.progress) return hear.progress(...event.data.progress);
      if (working === event.data.id) working = null;
      const { result } = event.data;
      const answer = waiting.get(event.data.id);
      waiting.delete(event.data.id);
      if (result?.error) answer?.reject(new TCoreError(result.error));
      else answer?.resolve(result);
      if (event.data.dead) Restart();
    };
    worker.onerror = () => Restart();
  }
  // Calls made after a restart wait until the new core holds the avatar again.
  let restored = Promise.resolve();
  // Counts the user's stops: a call still reading its file when one comes
  // is answered as those waiting are.
  let stops = 0;
  function Restart(cancelled = false) {
    if (cancelled) ++stops;
    coreWorker.terminate();
    coreWorker = StartCore();
    Listen(coreWorker);
    heard = performance.now();
    warm = false;
    working = null;
    const answers = [...waiting.values()];
    waiting.clear();
    restored = hear.holdAgain(Post).catch(() => false);
    restored.then((again) => hear.restarted(!cancelled, again));
    for (const { reject } of answers) reject(new TCoreStopped(cancelled));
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
      throw new TCoreError({ pattern: 'Cannot open file "%1". %2', values: [file.name, String(error.message || error)] });
    }
    if (stops !== stopsBefore) throw new TCoreStopped(true);
    return new Promise((resolve, reject) => {
      if (!waiting.size) heard = performance.now();
      waiting.set(++next, { resolve, reject });
      coreWorker.postMessage({ id: next, op, args: [given] },
                             Object.values(given).filter((value) => value instanceof Uint8Array).map((value) => value.buffer));
    });
  }
  const call = async (op, request) => {
    await restored;
    return Post(op, request);
  };
  call.cancel = () => Restart(true);
  return call;
})();

// The core's operations, one a protocol.js entry: Core.op(request) gives
// the answer, or rejects (see TCoreError, TCoreStopped). post, where given,
// calls the core past the wait for a restart (for holdAgain alone).
function Operation(op, fields) {
  return (request = {}, post = core) => {
    for (const field of fields) {
      if (!(field in request)) throw new Error(`the core's ${op} needs ${field}`);
    }
    return post(op, request);
  };
}
export const Core = {
  ...Object.fromEntries(Object.entries(kOperations).map(([op, { fields }]) => [op, Operation(op, fields)])),
  // Stops the work being done (see above).
  cancel: () => core.cancel(),
};
