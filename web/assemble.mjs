// node web/assemble.mjs CORE.js PAGE-FOLDER OUT.html
// Puts the core (the WebAssembly inside its script) and the page's script
// and styles into one HTML file, with a Content-Security-Policy that lets
// only these run and forbids every connection.
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';

const [core, folder, out] = process.argv.slice(2);
const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
// Nothing in them may close the element that holds them.
const held = (text) => text.replaceAll('</script', '<\\/script');
const script = held(readFileSync(join(folder, 'page.js'), 'utf8'));
const style = readFileSync(join(folder, 'page.css'), 'utf8');
const csp = [
  "default-src 'none'",
  `script-src ${hash(script)} 'wasm-unsafe-eval'`,
  'worker-src blob:',
  `style-src ${hash(style)}`,
  "connect-src 'none'",
  "img-src 'none'",
  "form-action 'none'",
  "base-uri 'none'",
].join('; ');
const page = readFileSync(join(folder, 'index.html'), 'utf8')
  .replace('{{CSP}}', () => csp)
  .replace('{{STYLE}}', () => style)
  .replace('{{CORE}}', () => held(readFileSync(core, 'utf8')))
  .replace('{{SCRIPT}}', () => script);
mkdirSync(dirname(out), { recursive: true });
writeFileSync(out, page);
