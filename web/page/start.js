'use strict';
// Starts the core (the same as the desktop's, in WebAssembly) in a worker as
// soon as the page holds it, so that it starts while the rest of the page
// is read and drawn; page.js talks to it. The worker gets the WebAssembly
// gzipped in base64, unpacks it, then answers each call {id, op, args} with
// {id, result}, moving the bytes of a result rather than copying them.
const coreWorker = (() => {
  const glue = `
    let ready;
    onmessage = async (event) => {
      if (event.data.wasm) {
        const text = atob(event.data.wasm);
        const packed = new Uint8Array(text.length);
        for (let at = 0; at < text.length; ++at) packed[at] = text.charCodeAt(at);
        const unpacked = new Blob([packed]).stream().pipeThrough(new DecompressionStream('gzip'));
        ready = new Response(unpacked).arrayBuffer().then((wasmBinary) => TresslingCore({ wasmBinary }));
        return;
      }
      const core = await ready;
      const { id, op, args } = event.data;
      let result;
      try { result = core[op](...args); } catch (error) { result = { error: String(error) }; }
      const moved = [result?.bytes, result?.rgba, result?.drawn?.rgba, result?.frame, result?.time]
        .filter((array) => array instanceof Uint8Array).map((array) => array.buffer);
      postMessage({ id, result }, moved);
    };`;
  const source = new Blob([document.getElementById('core').textContent, glue], { type: 'text/javascript' });
  const worker = new Worker(URL.createObjectURL(source));
  worker.postMessage({ wasm: document.getElementById('core-wasm').textContent });
  return worker;
})();
