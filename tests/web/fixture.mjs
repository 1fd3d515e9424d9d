// What the page's tests share: where the page, the command line and the
// test data stand, and a scratch folder of a test file's own with the
// command line to run in it.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after } from 'node:test';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const pageUrl = pathToFileURL(join(root, 'out/web/tressling.html')).href;
export const data = join(root, 'tests/data');
const cli = join(root, 'build/libexec/tressling/tressling-cli');
// The script the tests append to: 1280 x 720, one line, no styles.
export const kHelloScript = readFileSync(join(data, 'subtitles/hello.ass'), 'latin1');

// A folder under the system's temporary one, removed when the test file
// ends, and tressling-cli run with args in it (or in cwd): its output.
export function Scratch(name) {
  const scratch = mkdtempSync(join(tmpdir(), `tressling-${name}-`));
  after(() => rmSync(scratch, { recursive: true, force: true }));
  return { scratch, Cli: (args, cwd = scratch) => execFileSync(cli, args, { cwd, encoding: 'latin1' }) };
}
