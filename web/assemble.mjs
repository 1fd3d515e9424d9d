// node web/assemble.mjs CORE.js CORE.wasm PAGE-FOLDER TRANSLATIONS-FOLDER OUT.html
// Puts the core (its script, and its WebAssembly gzipped in base64, which
// the page unpacks: less to read on every opening), the page's script and
// styles, and the window's translations of the core's messages and of the
// banner into one HTML file, with a Content-Security-Policy that lets only
// these run and forbids every connection. The blocks of the built-in avatar
// for the page's first frames, time and position are made here, by the same
// core, so that the page shows them as it opens, before its core has
// started.
import { createHash } from 'node:crypto';
import { createRequire } from 'node:module';
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { constants, gzipSync } from 'node:zlib';

import { Bundle } from './bundle.mjs';

const [core, wasm, folder, translations, out] = process.argv.slice(2);
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
// Nothing in them may close the element that holds them.
const held = (text) => text.replaceAll('</script', '<\\/script');
// The page's parts, bundled: the first script starts the core as soon as
// the page holds it; the second, at the page's end, is the rest.
const started = Bundle(folder, ['protocol.js', 'start.js']);
const start = held(started.text);
const script = held(Bundle(folder, ['texts.js', 'core.js', 'banner.js', 'pictures.js', 'films.js', 'page.js'],
                           started.exported).text);
const style = readFileSync(join(folder, 'page.css'), 'utf8');

// The translations of the contexts the page shares with the window, by
// language: {pl: {Core: {pattern: words}, TBanner: {...}}, en: {...}}.
const kShared = ['Core', 'TBanner', 'TPrepareDialog'];
const unescaped = (text) => text.replace(/&(lt|gt|quot|apos|amp);/g,
  (_, name) => ({ lt: '<', gt: '>', quot: '"', apos: "'", amp: '&' })[name]);
function Translations(file) {
  const contexts = {};
  for (const [, name, body] of readFileSync(file, 'utf8').matchAll(/<context>\s*<name>(.*?)<\/name>(.*?)<\/context>/gs)) {
    if (!kShared.includes(name)) continue;
    contexts[name] = {};
    for (const [, source, translation] of body.matchAll(
      /<message>\s*<source>(.*?)<\/source>\s*<translation>(.*?)<\/translation>/gs)) {
      contexts[name][unescaped(source)] = unescaped(translation);
    }
  }
  return contexts;
}
const texts = JSON.stringify({
  pl: Translations(join(translations, 'tressling_pl.ts')),
  en: Translations(join(translations, 'tressling_en.ts')),
}).replaceAll('<', '\\u003c');

// The first blocks, for the values the page's fields open with.
const html = readFileSync(join(folder, 'index.html'), 'utf8');
const first = (pattern) => {
  const found = pattern.exec(html);
  if (!found) throw new Error(`index.html lacks ${pattern}`);
  return unescaped(found[1]);
};
const TresslingCore = createRequire(import.meta.url)(resolve(core));
const loaded = await TresslingCore({ wasmBinary: readFileSync(wasm) });
// The positions as the core has them, in the position box's order: the
// list's entries, and for the banner where each draws the avatar.
const positions = JSON.parse(loaded.positions());
// What the page keeps to: a file's limit, its languages, the banner's size
// and font, films' extensions, a line's length, the fields' usual values.
const rules = loaded.pageRules();
const escaped = (text) => text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
const positionOptions = positions.map(({ code, entry }) => `<option value="${escaped(code)}">${escaped(entry)}</option>`).join('');
loaded.takeValues({ position: positions[0].code, frames: rules.frames, time: rules.time, from: '', to: '',
                    height: first(/id="overlay-height"[^>]* value="([^"]*)"/), fade: '',
                    corner: 'none', shapes: rules.shapes[0].option });
const made = loaded.blocks({});
if (made.error) throw new Error(`the core made no blocks: ${JSON.stringify(made.error)}`);
const text = (bytes) => new TextDecoder().decode(bytes);
const firstBlocks = JSON.stringify({ frame: text(made.frame), time: text(made.time) }).replaceAll('<', '\\u003c');

const csp = [
  "default-src 'none'",
  `script-src ${hash(start)} ${hash(script)} 'wasm-unsafe-eval'`,
  'worker-src blob:',
  `style-src ${hash(style)}`,
  "connect-src 'none'",
  "img-src 'none'",
  "form-action 'none'",
  "base-uri 'none'",
].join('; ');
const page = html
  .replace('{{CSP}}', () => csp)
  .replace('{{STYLE}}', () => style)
  .replace('{{TEXTS}}', () => texts)
  .replace('{{FIRST_BLOCKS}}', () => firstBlocks)
  .replace('{{POSITION_OPTIONS}}', () => positionOptions)
  .replace('{{POSITIONS}}', () => JSON.stringify(positions).replaceAll('<', '\\u003c'))
  .replace('{{RULES}}', () => JSON.stringify(rules))
  .replace('{{BANNER_WIDTH}}', () => String(rules.bannerWidth))
  .replace('{{BANNER_HEIGHT}}', () => String(rules.bannerHeight))
  .replace('{{FILM_EXTENSIONS}}', () => rules.filmExtensions.join(','))
  .replace('{{FRAMES}}', () => escaped(rules.frames))
  .replace('{{TIME}}', () => escaped(rules.time))
  .replace('{{WASM}}', () => gzipSync(readFileSync(wasm), { level: constants.Z_BEST_COMPRESSION }).toString('base64'))
  .replace('{{CORE}}', () => held(readFileSync(core, 'utf8')))
  .replace('{{START}}', () => start)
  .replace('{{SCRIPT}}', () => script);
mkdirSync(dirname(out), { recursive: true });
writeFileSync(out, page);
