// The page (out/web/tressling.html) in headless Chromium:
// - beside the native tressling-cli on the 4000 x 3000 photo-like picture
//   (36 MB, made by bench_picture): the page from the moment the picture is
//   chosen until its blocks are made and the page says so, the command
//   line as a whole process writing both blocks to a file. It checks once
//   that both give the same bytes, then runs the two alternately, each page
//   run in a freshly opened page, and prints the median of the pairwise
//   ratios page / native beside the goal;
// - opening: from the start of the page's loading until it shows the
//   built-in avatar's blocks, the median of as many openings;
// - the same picture as a PNG and as a JPEG (made by ffmpeg), prepared: the
//   page from the choice of the picture to its avatar's preview shown,
//   beside the whole tressling-cli encode PICTURE --prepare; once checked to
//   give the same blocks (through "Use this avatar"), then alternately;
// - a 200 MB frame-based film appended to: the page from the choice of the
//   film to its result offered (the confirmation answered at once), beside
//   the whole tressling-cli append of a copy; once checked to give the same
//   bytes, then alternately.
//
// Usage: node bench/page_bench.mjs [RUNS]   (default 9 pairs), after
// scripts/build-web and a build in build/ with the benchmarks.
import { execFileSync, spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { closeSync, copyFileSync, mkdtempSync, openSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = resolve(fileURLToPath(new URL('..', import.meta.url)));
// playwright-core as the page's tests install it (scripts/test-web).
const { chromium } = createRequire(join(root, 'tests/web/package.json'))('playwright-core');
const runs = Math.max(1, Number(process.argv[2]) || 9);
const kGoal = 2.0;
const kOpenGoal = 500;
const cli = join(root, 'build/libexec/tressling/tressling-cli');
const scratch = mkdtempSync(join(tmpdir(), 'tressling-page-bench-'));
const picture = join(scratch, 'photo.bmp');
const film = join(scratch, 'film.txt');
const kAppendGoal = 2.0;
const kPrepareGoal = 2.0;
const blocks = join(scratch, 'blocks.txt');

// The command line's run: milliseconds, its blocks in blocks.txt.
function Native() {
  const out = openSync(blocks, 'w');
  const start = process.hrtime.bigint();
  const { status } = spawnSync(cli, ['encode', picture], { stdio: ['ignore', out, 'ignore'] });
  const elapsed = Number(process.hrtime.bigint() - start) / 1e6;
  closeSync(out);
  if (status !== 0) throw new Error(`tressling-cli encode exited with ${status}`);
  return elapsed;
}

// Milliseconds from the start of an opening to the first blocks shown.
async function Opening(browser) {
  const page = await browser.newPage({ locale: 'en-US' });
  await page.goto(pathToFileURL(join(root, 'out/web/tressling.html')).href);
  await page.waitForSelector('body[data-ready="true"]');
  const elapsed = await page.evaluate(() => performance.getEntriesByName('tressling-first-blocks')[0].startTime);
  await page.close();
  return elapsed;
}

// A page opened afresh that times, in window.bench, the milliseconds from
// the choice of a picture to the element of that id first saying what
// shows the work done (its text matching shown, a regular expression).
async function PageTiming(browser, id, shown) {
  const page = await browser.newPage({ locale: 'en-US' });
  await page.goto(pathToFileURL(join(root, 'out/web/tressling.html')).href);
  await page.waitForSelector('body[data-ready="true"]');
  await page.evaluate(([id, source]) => {
    const shown = new RegExp(source);
    window.bench = new Promise((done) => {
      let chosen;
      document.getElementById('picture').addEventListener('change', () => { chosen = performance.now(); },
                                                          { capture: true });
      new MutationObserver(() => {
        if (shown.test(document.getElementById(id).textContent)) done(performance.now() - chosen);
      }).observe(document.getElementById(id), { childList: true, characterData: true, subtree: true });
    });
  }, [id, shown.source]);
  return page;
}

// The page's run in a page opened afresh: milliseconds from the choice of
// the picture to "Loaded" in the page's status, as the page's clock says.
async function Page(browser) {
  const page = await PageTiming(browser, 'status', /^Loaded/);
  await page.locator('#picture').setInputFiles(picture);
  const elapsed = await page.evaluate(() => window.bench);
  const made = await page.evaluate(async () => {
    const text = (which) => new TextDecoder().decode(blocks[which]);
    return `${text('frame')}\n${text('time')}`;
  });
  await page.close();
  return { elapsed, made };
}

// The command line's append to a copy of the film: milliseconds.
function NativeAppend() {
  const copy = join(scratch, 'copy.txt');
  copyFileSync(film, copy);
  const start = process.hrtime.bigint();
  const { status } = spawnSync(cli, ['append', copy], { stdio: 'ignore' });
  const elapsed = Number(process.hrtime.bigint() - start) / 1e6;
  if (status !== 0) throw new Error(`tressling-cli append exited with ${status}`);
  return elapsed;
}

// The page's append to the film in a page opened afresh: milliseconds from
// the choice to the result offered, and the result's digest when asked for.
async function PageAppend(browser, bytes = false) {
  const page = await browser.newPage({ locale: 'en-US' });
  await page.goto(pathToFileURL(join(root, 'out/web/tressling.html')).href);
  await page.waitForSelector('body[data-ready="true"]');
  await page.evaluate(() => {
    window.offered = [];
    const Make = URL.createObjectURL;
    URL.createObjectURL = (blob) => { window.offered.push(blob); return Make(blob); };
    document.getElementById('films').addEventListener('change', () => { window.chosen = performance.now(); },
                                                      { capture: true });
    document.getElementById('confirm').addEventListener('toggle', (event) => {
      if (event.newState === 'open') document.querySelector('#confirm button[value="append"]').click();
    });
  });
  await page.locator('#films').setInputFiles(film);
  await page.locator('#results a').first().waitFor({ timeout: 120000 });
  const elapsed = await page.evaluate(() => performance.now() - window.chosen);
  // A digest of the result: 200 MB would not cross to the test as numbers.
  const made = bytes ? await page.evaluate(async () => {
    const digest = await crypto.subtle.digest('SHA-256', await window.offered[0].arrayBuffer());
    return [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, '0')).join('');
  }) : null;
  await page.close();
  return { elapsed, made };
}

// The command line's encode --prepare of a picture: milliseconds, its
// blocks in blocks.txt.
function NativePrepare(file) {
  const out = openSync(blocks, 'w');
  const start = process.hrtime.bigint();
  const { status } = spawnSync(cli, ['encode', file, '--prepare'], { stdio: ['ignore', out, 'ignore'] });
  const elapsed = Number(process.hrtime.bigint() - start) / 1e6;
  closeSync(out);
  if (status !== 0) throw new Error(`tressling-cli encode --prepare exited with ${status}`);
  return elapsed;
}

// The page's preparation of a picture in a page opened afresh: milliseconds
// from the choice to the preview shown; with blocks set, the blocks that
// "Use this avatar" then makes.
async function PagePrepare(browser, file, blocks = false) {
  const page = await PageTiming(browser, 'readout', /\d/);
  await page.locator('#picture').setInputFiles(file);
  const elapsed = await page.evaluate(() => window.bench);
  let made = null;
  if (blocks) {
    await page.locator('#prepare-use').click();
    await page.getByRole('status').filter({ hasText: 'Loaded' }).waitFor({ timeout: 60000 });
    made = await page.evaluate(() => `${document.getElementById('frame-lines').value}\n`
                                      + `${document.getElementById('time-lines').value}`);
  }
  await page.close();
  return { elapsed, made };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
try {
  execFileSync(join(root, 'build/bench/bench_picture'), ['photo', '4000', '3000', picture]);
  Native();
  const { made } = await Page(browser);
  if (made !== readFileSync(blocks, 'utf8')) throw new Error('the page\'s blocks differ from tressling-cli\'s');
  const ratios = [], pages = [], natives = [], openings = [];
  for (let run = 0; run < runs; ++run) {
    const native = Native();
    const { elapsed } = await Page(browser);
    natives.push(native);
    pages.push(elapsed);
    ratios.push(elapsed / native);
    openings.push(await Opening(browser));
  }
  const ratio = median(ratios), opening = median(openings);
  const range = (values, digits) => `${Math.min(...values).toFixed(digits)}-${Math.max(...values).toFixed(digits)}`;
  console.log(`| what | figure (median of ${runs}) | range | goal |`);
  console.log('|---|---|---|---|');
  console.log(`| 4000 x 3000 photo-like, 36 MB: page / native (${median(pages).toFixed(0)} ms against `
              + `${median(natives).toFixed(0)} ms) | ${ratio.toFixed(2)} | ${range(ratios, 2)} | ${kGoal.toFixed(2)} |`);
  console.log(`| opening to the built-in avatar's blocks | ${opening.toFixed(0)} ms | ${range(openings, 0)} ms `
              + `| ${kOpenGoal} ms |`);
  let prepared = true;
  for (const [kind, options] of [['png', []], ['jpg', ['-q:v', '3']]]) {
    const file = join(scratch, `photo.${kind}`);
    execFileSync('ffmpeg', ['-loglevel', 'error', '-y', '-i', picture, ...options, file]);
    NativePrepare(file);
    const { made: shown } = await PagePrepare(browser, file, true);
    if (shown !== readFileSync(blocks, 'utf8')) throw new Error(`the page's blocks of photo.${kind} differ from tressling-cli's`);
    const prepareRatios = [], pagePrepares = [], nativePrepares = [];
    for (let run = 0; run < runs; ++run) {
      const native = NativePrepare(file);
      const { elapsed } = await PagePrepare(browser, file);
      nativePrepares.push(native);
      pagePrepares.push(elapsed);
      prepareRatios.push(elapsed / native);
    }
    const prepareRatio = median(prepareRatios);
    prepared &&= prepareRatio <= kPrepareGoal;
    console.log(`| 4000 x 3000 photo-like ${kind.toUpperCase()} (${(statSync(file).size / 1e6).toFixed(1)} MB) prepared: `
                + `page / native (${median(pagePrepares).toFixed(0)} ms against ${median(nativePrepares).toFixed(0)} ms) `
                + `| ${prepareRatio.toFixed(2)} | ${range(prepareRatios, 2)} | ${kPrepareGoal.toFixed(2)} |`);
  }
  // The film: 2,000,000 lines of dialogue, about 200 MB.
  writeFileSync(film, Array.from({ length: 20000 }, (_, line) =>
    `{${line * 10}}{${line * 10 + 5}}${'A line of dialogue, as long as most are in a film. '.repeat(2)}\n`).join('').repeat(100));
  NativeAppend();
  const { made: appended } = await PageAppend(browser, true);
  if (appended !== createHash('sha256').update(readFileSync(join(scratch, 'copy.txt'))).digest('hex')) {
    throw new Error('the page\'s film differs from tressling-cli\'s');
  }
  const appendRatios = [], pageAppends = [], nativeAppends = [];
  for (let run = 0; run < runs; ++run) {
    const native = NativeAppend();
    const { elapsed } = await PageAppend(browser);
    nativeAppends.push(native);
    pageAppends.push(elapsed);
    appendRatios.push(elapsed / native);
  }
  const appendRatio = median(appendRatios);
  console.log(`| a ${(statSync(film).size / 1e6).toFixed(0)} MB film appended to: page / native `
              + `(${median(pageAppends).toFixed(0)} ms against ${median(nativeAppends).toFixed(0)} ms) `
              + `| ${appendRatio.toFixed(2)} | ${range(appendRatios, 2)} | ${kAppendGoal.toFixed(2)} |`);
  process.exitCode = ratio <= kGoal && opening <= kOpenGoal && prepared && appendRatio <= kAppendGoal ? 0 : 1;
} finally {
  await browser.close();
  rmSync(scratch, { recursive: true, force: true });
}
