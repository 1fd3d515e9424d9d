// Starts the core (the same as the desktop's, in WebAssembly) in a worker as
// soon as the page holds it, so that it starts while the rest of the page
// is read and drawn; page.js talks to it. The page carries the WebAssembly
// gzipped in base64: it is unpacked and compiled here while the worker
// starts, and handed to it. The worker then answers each call {id, op, args}
// (a file given as its bytes, read on the page's thread: every engine reads
// a chosen file there, from file:// too) with {id, result}, moving the bytes of a
// result rather than copying them; an operation that tells its progress
// sends {id, progress} on the way. It says {warm: true} once it is ready
// for calls, and {id, started: true} as it starts each. A core that aborted (out of memory, say)
// answers with dead set, and StartCore gives a fresh one in its place. It
// answers only the operations the protocol declares.
import { kOperations } from './protocol.js';

export const StartCore = (() => {
  const glue = `
    const kOperations = ${JSON.stringify(kOperations)};
    let compiled;
    const ready = new Promise((resolve) => { compiled = resolve; }).then((module) => TresslingCore({
      instantiateWasm: (imports, done) => {
        WebAssembly.instantiate(module, imports).then((instance) => done(instance, module));
        return {};
      },
    }));
    // Calls are answered one at a time, in the order they came, after the
    // core has warmed up (see warmUp).
    // Once warm it says so, and it says when it starts each call: an idle
    // core starts a call at once, so one that does not is gone.
    let turn = ready.then((core) => core.warmUp()).catch(() => {}).then(() => postMessage({ warm: true }));
    onmessage = (event) => {
      if (event.data.module) return compiled(event.data.module);  // calls may come before it
      turn = turn.then(() => Answer(event.data));
    };
    // The core's words for a failure of no words of its own.
    const Failure = (text) => ({ error: { pattern: '%1', values: [text] } });
    async function Answer({ id, op, args }) {
      const declared = Object.hasOwn(kOperations, op) ? kOperations[op] : null;
      if (!declared) return postMessage({ id, result: Failure('the core has no operation ' + op) });
      let result;
      try {
        const core = await ready;
        postMessage({ id, started: true });
        // An operation that tells its progress is given a way to tell it.
        const report = (...progress) => postMessage({ id, progress });
        result = core[op](...args, ...(declared.progress ? [report] : []));
      } catch (error) {
        // An abort leaves the core unusable: the page is told, and starts another.
        const dead = error instanceof WebAssembly.RuntimeError;
        postMessage({ id, result: Failure(String(error.message || error)), dead });
        if (dead) close();
        return;
      }
      const moved = (declared.moves || [])
        .map((path) => path.split('.').reduce((value, name) => value?.[name], result))
        .filter((array) => array instanceof Uint8Array).map((array) => array.buffer);
      postMessage({ id, result }, moved);
    }`;
  const source = URL.createObjectURL(
    new Blob([document.getElementById('core').textContent, glue], { type: 'text/javascript' }));
  const text = atob(document.getElementById('core-wasm').textContent);
  const packed = new Uint8Array(text.length);
  for (let at = 0; at < text.length; ++at) packed[at] = text.charCodeAt(at);
  const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
  // Compiled once, for every worker the page starts.
  const compiled = WebAssembly.compileStreaming(
    new Response(unpacked, { headers: { 'Content-Type': 'application/wasm' } }));
  return () => {
    const worker = new Worker(source);
    compiled.then((module) => worker.postMessage({ module }));
    return worker;
  };
})();
// Started as soon as the page holds this script; core.js talks to it.
export const firstWorker = StartCore();
