// The page's protocol with its core, against the core that answers it, and
// the bundler that keeps the page's parts to their imports. No browser:
// the core's WebAssembly as scripts/build-web made it, in Node.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Bundle } from '../../web/bundle.mjs';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
// The page's parts are modules of the browser's kind, which Node reads as
// such from their text.
const ModuleOf = (file) => import(`data:text/javascript,${encodeURIComponent(readFileSync(file, 'utf8'))}`);
const { kOperations, kNotCalled } = await ModuleOf(join(root, 'web/page/protocol.js'));

// Every function the core binds is an operation the protocol declares, or
// one it says the page never calls; each declared operation's fields are
// the ones the core reads of its request.
test('the protocol declares every operation of the core, with the fields the core reads', async () => {
  const source = readFileSync(join(root, 'web/TresslingWeb.cpp'), 'utf8');
  const bound = Object.fromEntries([...source.matchAll(/emscripten::function\("(\w+)", &(\w+)\)/g)]
    .map(([, op, name]) => [op, name]));
  assert.deepEqual(Object.keys(bound).sort(), [...Object.keys(kOperations), ...kNotCalled].sort());
  const TresslingCore = createRequire(import.meta.url)(join(root, 'out/web/build/web/tressling_web.js'));
  const core = await TresslingCore({ wasmBinary: readFileSync(join(root, 'out/web/build/web/tressling_web.wasm')) });
  for (const [op, { fields }] of Object.entries(kOperations)) {
    assert.equal(typeof core[op], 'function', op);
    // The function's body: from its definition to the first line that closes it.
    const start = source.search(new RegExp(`\\n\\S[^\\n]*\\b${bound[op]}\\(const val& request`));
    const read = start < 0 ? [] : source.slice(start, source.indexOf('\n}\n', start))
      .matchAll(/\(request, "(\w+)"\)|request\["(\w+)"\]/g);
    assert.deepEqual([...new Set([...read].map(([, a, b]) => a ?? b))].sort(), [...fields].sort(), op);
  }
});

// The bundler takes parts that import what they use, and refuses the rest,
// naming the part and the name.
test('the page\'s parts are bundled only as they import each other', () => {
  const folder = mkdtempSync(join(tmpdir(), 'tressling-bundle-'));
  try {
    const Parts = (parts) => {
      for (const [name, text] of Object.entries(parts)) writeFileSync(join(folder, name), text);
      return () => Bundle(folder, Object.keys(parts)).text;
    };
    const a = "export function Shown() { return hidden; }\nconst hidden = 1;\nexport let counter = 0;\n";
    const made = Parts({ 'a.js': a, 'b.js': "import { Shown } from './a.js';\nShown();\n" })();
    assert.doesNotMatch(made, /import|export/);
    assert.match(made, /^'use strict';\nfunction Shown/);
    const rows = [
      ["hidden();\n", /b\.js: uses hidden of a\.js without importing it/],
      ["import { Gone } from './a.js';\nGone();\n", /b\.js: imports Gone, which a\.js does not export/],
      ["import { Shown } from './c.js';\nShown();\n", /b\.js: imports from c\.js, which is not/],
      ["import { Shown } from './a.js';\n", /b\.js: imports Shown and never uses it/],
      ["import { counter } from './a.js';\ncounter += 1;\n", /b\.js: assigns counter, which it imports/],
      ["const hidden = 2;\n", /b\.js: hidden is declared by a\.js too/],
    ];
    for (const [b, refusal] of rows) assert.throws(Parts({ 'a.js': a, 'b.js': b }), refusal, b);
    // A name of its own, a parameter or a key is no use of another part's.
    Parts({ 'a.js': a, 'b.js': "const f = (hidden) => ({ hidden: hidden + 1 });\nf(`${1}`);\n" })();
  } finally {
    rmSync(folder, { recursive: true });
  }
});
