// The page (out/web/tressling.html, made by scripts/build-web) in Debian's
// Chromium, headless, opened from the disk: the same bytes as the native
// tressling-cli (build/, made by scripts/test first), no request beyond the
// page itself, the browser's language, hostile files.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const pageUrl = pathToFileURL(join(root, 'out/web/tressling.html')).href;
const cli = join(root, 'build/libexec/tressling/tressling-cli');
const data = join(root, 'tests/data');
const scratch = mkdtempSync(join(tmpdir(), 'tressling-page-'));
let browser;

before(async () => {
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
});
after(async () => {
  await browser?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// The page in a browser of the language given, every request it makes kept.
async function Open(locale = 'en-US') {
  const context = await browser.newContext({ locale, acceptDownloads: true });
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(pageUrl);
  await page.waitForSelector('body[data-ready="true"]');
  return { context, page, requests };
}

const Cli = (args, cwd = scratch) => execFileSync(cli, args, { cwd, encoding: 'latin1' });

async function Blocks(page) {
  const frame = await page.getByLabel('Frame-based lines').inputValue();
  const time = await page.getByLabel('Time-based lines').inputValue();
  return `${frame}\n${time}`;
}

// The blocks once they are expected, or as they stand when they do not get
// there: what the page shows settles after each change.
async function BlocksOnceThey(page, expected) {
  await page.waitForFunction((want) => {
    const frame = document.getElementById('frame-lines').value, time = document.getElementById('time-lines').value;
    return `${frame}\n${time}` === want;
  }, expected).catch(() => {});
  return Blocks(page);
}

test('the blocks are the command line\'s, picture by picture and position by position', async () => {
  const { context, page, requests } = await Open();
  assert.equal(await Blocks(page), Cli(['encode']), 'the built-in avatar at start');
  const rows = [
    { picture: 'bmpsuite/g/pal8.bmp', position: 'R', option: 'right' },
    { picture: 'bmpsuite/g/rgb24.bmp', position: 'LR', option: 'left-and-right' },
    { picture: 'bmpsuite/g/pal4.bmp', position: 'C', option: 'center' },
    { picture: 'bmpsuite/g/rgb16-565.bmp', position: 'L', option: 'left' },
  ];
  for (const row of rows) {
    await page.getByLabel('Position', { exact: true }).selectOption(row.position);
    await page.getByLabel('Picture', { exact: true }).setInputFiles(join(data, row.picture));
    const expected = Cli(['encode', join(data, row.picture), '--position', row.option]);
    assert.equal(await BlocksOnceThey(page, expected), expected, row.picture);
  }
  // Frames and time as typed, odd ones said beside the field and carried.
  await page.getByLabel('Position', { exact: true }).selectOption('L');
  await page.getByLabel('Frames', { exact: true }).fill('100-250');
  await page.getByLabel('Frames', { exact: true }).press('Tab');
  await page.getByLabel('Time', { exact: true }).fill('0:01:40');
  await page.getByLabel('Time', { exact: true }).press('Tab');
  assert.match(await page.locator('#frames-note').textContent(), /frame range/);
  const typed = Cli(['encode', join(data, 'bmpsuite/g/rgb16-565.bmp'), '--frames', '100-250', '--time', '0:01:40']);
  assert.equal(await BlocksOnceThey(page, typed), typed);
  assert.deepEqual(requests.filter((url) => url !== pageUrl && !url.startsWith('blob:')), [],
                   'nothing but the page itself and what it made');
  await context.close();
});

test('films get exactly what tressling-cli append writes', async () => {
  const films = {
    'frames.txt': '{1}{25}Hello\r\n{30}{50}World\r\n',
    'times.txt': '00:00:01:Hello\n00:00:05:World\n',
    'film.ass': '[Script Info]\nPlayResX: 1280\nPlayResY: 720\n\n[Events]\n'
      + 'Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n'
      + 'Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hello\n',
  };
  const { context, page, requests } = await Open();
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(data, 'bmpsuite/g/pal8.bmp'));
  const pal8 = Cli(['encode', join(data, 'bmpsuite/g/pal8.bmp')]);
  assert.equal(await BlocksOnceThey(page, pal8), pal8);
  await page.getByLabel('Overlay from').fill('0:00:02');
  await page.getByLabel('Overlay to').fill('0:00:09.50');
  for (const [name, text] of Object.entries(films)) writeFileSync(join(scratch, name), text);
  await page.getByLabel('Films', { exact: true }).setInputFiles(Object.keys(films).map((name) => join(scratch, name)));
  await page.locator('#results a').nth(2).waitFor();
  Cli(['append', ...Object.keys(films), join(data, 'bmpsuite/g/pal8.bmp'), '--from', '0:00:02', '--to', '0:00:09.50']);
  for (const [index, name] of Object.keys(films).entries()) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#results a').nth(index).click()]);
    assert.equal(download.suggestedFilename(), name);
    const got = readFileSync(await download.path());
    assert.deepEqual(got, readFileSync(join(scratch, name)), name);
  }
  assert.deepEqual(requests.filter((url) => url !== pageUrl && !url.startsWith('blob:')), []);
  await context.close();
});

test('a PNG made an avatar in the page gives the command line\'s blocks', async () => {
  const { context, page } = await Open();
  const rows = [
    { picture: 'alpha.png', set: async () => {}, options: [] },
    { picture: 'alpha.png', options: ['--height', '32', '--colours', '16', '--no-dither'],
      set: async () => {
        await page.getByLabel('Height', { exact: true }).fill('32');
        await page.getByLabel('Colours', { exact: true }).selectOption('16');
        await page.getByLabel('Dithering', { exact: true }).uncheck();
      } },
    { picture: 'testsrc.png', options: ['--fit', '--background', '#00FF00'],
      set: async () => {
        await page.getByLabel('Fit for players', { exact: true }).check();
        await page.getByLabel('Key colour', { exact: true }).fill('#00FF00');
      } },
    { picture: 'palette.png', options: [], set: async () => {} },
  ];
  for (const row of rows) {
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    await page.getByLabel('Picture', { exact: true }).setInputFiles(join(data, 'pictures', row.picture));
    await page.locator('#readout').filter({ hasText: /\d/ }).waitFor();
    await row.set();
    await page.getByRole('button', { name: 'Use this avatar' }).click();
    const expected = Cli(['encode', join(data, 'pictures', row.picture), '--prepare', ...row.options]);
    assert.equal(await BlocksOnceThey(page, expected), expected, `${row.picture} ${row.options.join(' ')}`);
  }
  await context.close();
});

test('the page speaks the browser\'s language, Polish for languages it lacks', async () => {
  for (const [locale, caption] of [['en-GB', 'Picture'], ['pl-PL', 'Obraz'], ['de-DE', 'Obraz']]) {
    const { context, page } = await Open(locale);
    assert.equal(await page.locator('label[for="picture"]').textContent(), caption, locale);
    await context.close();
  }
  const { context, page } = await Open('pl-PL');
  await page.locator('#language').selectOption('en');
  assert.equal(await page.locator('label[for="picture"]').textContent(), 'Picture');
  await context.close();
});

test('a hostile file is named with the reason, and the page goes on', async () => {
  const { context, page } = await Open();
  writeFileSync(join(scratch, 'broken.bmp'), 'BM this is no bitmap');
  writeFileSync(join(scratch, 'noise.txt'), Buffer.from(Array.from({ length: 5000 }, (_, i) => (i * 7919) % 256)));
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(scratch, 'broken.bmp'));
  await page.getByRole('status').filter({ hasText: 'broken.bmp' }).waitFor();
  assert.match(await page.getByRole('status').textContent(), /broken\.bmp: .*Bitmap/);
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(scratch, 'noise.txt'));
  await page.getByRole('status').filter({ hasText: 'noise.txt' }).waitFor();
  assert.match(await page.getByRole('status').textContent(), /not a subtitle file/);
  copyFileSync(join(data, 'bmpsuite/g/pal8.bmp'), join(scratch, 'good.bmp'));
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(scratch, 'good.bmp'));
  const good = Cli(['encode', 'good.bmp']);
  assert.equal(await BlocksOnceThey(page, good), good);
  await context.close();
});
