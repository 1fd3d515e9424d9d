// The page (out/web/tressling.html, made by scripts/build-web) in Debian's
// Chromium, headless, opened from the disk: the same bytes as the native
// tressling-cli (build/, made by scripts/test first), no request beyond the
// page itself, the browser's language, hostile files.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { createRequire } from 'node:module';
import { copyFileSync, mkdirSync, readFileSync, rmSync, statSync, truncateSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { Scratch, data, kHelloScript, pageUrl, root } from './fixture.mjs';

const { scratch, Cli } = Scratch('page');
let browser;

before(async () => {
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox'] });
});
after(async () => {
  await browser?.close();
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


async function Blocks(page) {
  const frame = await page.getByLabel('Frame-based lines', { exact: true }).inputValue();
  const time = await page.getByLabel('Time-based lines', { exact: true }).inputValue();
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

test('the page is one file under 1.5 MB', () => {
  const { size } = statSync(fileURLToPath(pageUrl));
  assert.ok(size < 1.5 * 1024 * 1024, `${size} bytes`);
});

// The core's words the page writes itself (for what it fails at before
// the core sees it) are patterns the core has: they cannot drift.
test('the core patterns the page words itself are the core\'s', () => {
  const core = readFileSync(join(root, 'web/page/core.js'), 'utf8');
  const ts = readFileSync(join(root, 'app/i18n/tressling_en.ts'), 'utf8');
  const context = ts.slice(ts.indexOf('<name>Core</name>'), ts.indexOf('</context>', ts.indexOf('<name>Core</name>')));
  const sources = new Set([...context.matchAll(/<source>([^<]*)<\/source>/g)].map(([, text]) =>
    text.replace(/&quot;/g, '"').replace(/&apos;/g, "'").replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&')));
  const copied = [...core.matchAll(/pattern: '([^']*)'/g)].map(([, pattern]) => pattern);
  assert.ok(copied.length > 0);
  for (const pattern of copied) assert.ok(sources.has(pattern), pattern);
});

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
  // A film's avatar: its picture, position and frames or time, as it carries them.
  writeFileSync(join(scratch, 'made.txt'), '{1}{25}Hello\n');
  writeFileSync(join(scratch, 'made-time.txt'), '00:00:01:Hello\n');
  Cli(['append', 'made.txt', join(data, 'bmpsuite/g/pal8.bmp'), '--position', 'right', '--frames', '{100}{200}']);
  Cli(['append', 'made-time.txt', join(data, 'bmpsuite/g/pal4.bmp'), '--position', 'center', '--time', '01:02:03']);
  for (const [film, position, field, value, picture, options] of [
    ['made.txt', 'R', 'Frames', '{100}{200}', 'pal8.bmp', ['--position', 'right', '--frames', '{100}{200}']],
    ['made-time.txt', 'C', 'Time', '01:02:03', 'pal4.bmp', ['--position', 'center', '--time', '01:02:03']],
  ]) {
    await page.getByLabel('Frames', { exact: true }).fill('{733}{777}');
    await page.getByLabel('Time', { exact: true }).fill('00:00:30');
    await page.getByLabel('Picture', { exact: true }).setInputFiles(join(scratch, film));
    await page.getByRole('status').filter({ hasText: `Loaded: ${film}` }).waitFor();
    assert.equal(await page.getByLabel('Position', { exact: true }).inputValue(), position, film);
    assert.equal(await page.getByLabel(field, { exact: true }).inputValue(), value, film);
    const expected = Cli(['encode', join(data, 'bmpsuite/g', picture), ...options]);
    assert.equal(await BlocksOnceThey(page, expected), expected, film);
  }
  assert.deepEqual(requests.filter((url) => url !== pageUrl && !url.startsWith('blob:')), [],
                   'nothing but the page itself and what it made');
  await context.close();
});

test('films get exactly what tressling-cli append writes', async () => {
  const films = {
    'frames.txt': '{1}{25}Hello\r\n{30}{50}World\r\n',
    'times.txt': '00:00:01:Hello\n00:00:05:World\n',
    'film.ass': kHelloScript,
  };
  const { context, page, requests } = await Open();
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(data, 'bmpsuite/g/pal8.bmp'));
  const pal8 = Cli(['encode', join(data, 'bmpsuite/g/pal8.bmp')]);
  assert.equal(await BlocksOnceThey(page, pal8), pal8);
  for (const [name, text] of Object.entries(films)) writeFileSync(join(scratch, name), text);
  // An overlay that ends before it starts is said, and nothing is asked.
  await page.getByLabel('Overlay from').fill('0:00:09');
  await page.getByLabel('Overlay to').fill('0:00:02');
  await page.getByLabel('Films', { exact: true }).setInputFiles(join(scratch, 'film.ass'));
  await page.locator('#results').filter({ hasText: 'film.ass: The overlay ends before it starts' }).waitFor();
  assert.equal(await page.locator('#overlay-note').textContent(), 'The overlay ends before it starts');
  assert.equal(await page.getByRole('dialog').isVisible(), false);
  await page.getByLabel('Overlay from').fill('0:00:02');
  await page.getByLabel('Overlay to').fill('0:00:09.50');
  await page.getByLabel('Films', { exact: true }).setInputFiles(Object.keys(films).map((name) => join(scratch, name)));
  // One confirmation, saying what each film gets, before anything is offered.
  const question = page.getByRole('dialog');
  await question.waitFor();
  const said = await question.getByRole('listitem').allTextContents();
  assert.equal(said.length, 3);
  assert.match(said[0], /^frames\.txt: frame-based \(MicroDVD\), \d+ avatar lines to add$/);
  assert.match(said[1], /^times\.txt: time-based \(TMPlayer\), \d+ avatar lines to add$/);
  assert.match(said[2], /^film\.ass: ASS script, \d+ overlay events to add; the overlay costs a player about \d+\.\d lines of dialogue a frame(; an avatar of 16 colours costs much less)?$/);
  await question.getByRole('button', { name: 'Append' }).click();
  await page.locator('#results a').nth(2).waitFor();
  Cli(['append', ...Object.keys(films), join(data, 'bmpsuite/g/pal8.bmp'), '--from', '0:00:02', '--to', '0:00:09.50']);
  for (const [index, name] of Object.keys(films).entries()) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#results a').nth(index).click()]);
    assert.equal(download.suggestedFilename(), name);
    const got = readFileSync(await download.path());
    assert.deepEqual(got, readFileSync(join(scratch, name)), name);
  }
  // Two films of one name from two folders are told apart, each with its own lines.
  for (const [folder, text] of [['one', '{1}{2}One\n'], ['two', '00:00:01:Two\n']]) {
    mkdirSync(join(scratch, folder), { recursive: true });
    writeFileSync(join(scratch, folder, 'same.txt'), text);
  }
  await page.getByLabel('Films', { exact: true }).setInputFiles([join(scratch, 'one/same.txt'), join(scratch, 'two/same.txt')]);
  await question.waitFor();
  assert.equal(await page.getByRole('status').textContent(), 'Waiting for your answer…', 'asked, not appending');
  assert.deepEqual((await question.getByRole('listitem').allTextContents()).map((line) => line.split(':')[0]),
                   ['same.txt (1)', 'same.txt (2)']);
  await question.getByRole('button', { name: 'Append' }).click();
  await page.locator('#results a').nth(1).waitFor();
  for (const [index, folder] of ['one', 'two'].entries()) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#results a').nth(index).click()]);
    assert.equal(download.suggestedFilename(), `same (${index + 1}).txt`);
    Cli(['append', 'same.txt', join(data, 'bmpsuite/g/pal8.bmp')], join(scratch, folder));
    assert.deepEqual(readFileSync(await download.path()), readFileSync(join(scratch, folder, 'same.txt')), folder);
  }
  assert.deepEqual(requests.filter((url) => url !== pageUrl && !url.startsWith('blob:')), []);
  await context.close();
});

// Films that carry the avatar (lines, overlay) or not, against what the
// user changed: each keeps its own value where nothing was changed, as
// append keeps it without the option; values players cannot read are said
// before anything is written.
test('films keep their own avatar values, and the confirmation says so, as the window and the command line do', async () => {
  const script = kHelloScript;
  const films = ['own.txt', 'plain.txt', 'own.ass', 'plain.ass'];
  writeFileSync(join(scratch, 'own.txt'), '{1}{2}Hello\n');
  writeFileSync(join(scratch, 'plain.txt'), '{1}{2}Hello\n');
  writeFileSync(join(scratch, 'own.ass'), script);
  writeFileSync(join(scratch, 'plain.ass'), script);
  Cli(['append', 'own.txt', '--position', 'center', '--frames', '{500}{600}']);
  Cli(['append', 'own.ass', '--position', 'right', '--from', '0:02:00', '--to', '0:02:30']);
  const originals = Object.fromEntries(films.map((name) => [name, readFileSync(join(scratch, name))]));
  const rows = [
    { what: 'nothing changed', choose: async () => {}, options: [] },
    { what: 'the position', choose: (page) => page.getByLabel('Position', { exact: true }).selectOption('R'),
      options: ['--position', 'right'] },
    { what: 'the frames', choose: (page) => page.getByLabel('Frames', { exact: true }).fill('{1}{9}'),
      options: ['--frames', '{1}{9}'] },
    { what: 'the interval', options: ['--from', '0:00:04', '--to', '0:00:08'],
      choose: async (page) => {
        await page.getByLabel('Overlay from').fill('0:00:04');
        await page.getByLabel('Overlay to').fill('0:00:08');
      } },
    { what: 'the fade', options: ['--fade', '500,300'],
      choose: (page) => page.getByLabel('Fade (ms in, out)').fill('500,300') },
    { what: 'the corner', options: ['--corner', 'top-right'],
      choose: (page) => page.getByLabel('Overlay stands').selectOption('top-right') },
    { what: 'smooth shapes', options: ['--trace'], choose: (page) => page.getByLabel('smooth shapes').check() },
  ];
  for (const row of rows) {
    for (const name of films) writeFileSync(join(scratch, name), originals[name]);
    const { context, page } = await Open();
    await row.choose(page);
    // The progress bar, while the films are worked on: what it showed, kept.
    await page.evaluate(() => {
      window.progressShown = [];
      new MutationObserver(() => {
        const bar = document.getElementById('progress');
        if (!bar.hidden) window.progressShown.push(bar.value);
      }).observe(document.getElementById('progress'), { attributes: true });
    });
    await page.getByLabel('Films', { exact: true }).setInputFiles(films.map((name) => join(scratch, name)));
    const question = page.getByRole('dialog');
    await question.waitFor();
    const said = await question.getByRole('listitem').allTextContents();
    if (row.what === 'nothing changed') {
      assert.equal(said[0], 'own.txt: frame-based (MicroDVD), 10 avatar lines to add, replacing the 10 it has; '
        + 'keeps its position Center; keeps its display frames {500}{600}');
      assert.match(said[2], /; keeps its position Right; keeps its overlay interval 0:02:00\.00 to 0:02:30\.00; keeps its overlay height 96 px$/);
      const shown = await page.evaluate(() => window.progressShown);
      assert.ok(shown.some((value) => value > 0 && value < 1) && shown.some((value) => value >= 0.5), `${shown}`);
      assert.equal(await page.locator('#progress').isHidden(), true, 'hidden once done');
    }
    if (row.what === 'the position') assert.match(said[0], /; position Center changed to Right; keeps its display frames/);
    if (row.what === 'smooth shapes') assert.match(said[2], /; smooth shapes keep \d+% of the picture's pixels within 8 levels .*; the exact overlay about [\d.]+; /);
    await question.getByRole('button', { name: 'Append' }).click();
    await page.locator('#results a').nth(films.length - 1).waitFor();
    Cli(['append', ...films, ...row.options]);
    for (const [index, name] of films.entries()) {
      const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#results a').nth(index).click()]);
      assert.deepEqual(readFileSync(await download.path()), readFileSync(join(scratch, name)), `${row.what}: ${name}`);
    }
    await context.close();
  }

  const { context, page } = await Open();
  const question = page.getByRole('dialog');
  // Frames that are not a frame range are carried, noted and warned of.
  writeFileSync(join(scratch, 'plain.txt'), '{1}{2}Hello\n');
  await page.getByLabel('Frames', { exact: true }).fill('abc');
  await page.locator('#frames-note').filter({ hasText: 'not a frame range' }).waitFor();
  await page.getByLabel('Films', { exact: true }).setInputFiles(join(scratch, 'plain.txt'));
  await question.waitFor();
  assert.match((await question.getByRole('listitem').allTextContents())[0],
               /; its display frames abc are not a frame range such as \{733\}\{777\}: players will not show the avatar$/);
  await question.getByRole('button', { name: 'Cancel' }).click();

  // An overlay height the rules refuse is said, and nothing is asked.
  await page.getByLabel('Overlay height', { exact: true }).fill('20000');
  await page.locator('#overlay-height-note').filter({ hasText: 'from 1 to 16384' }).waitFor();
  // So is a fade that is not one, in the core's words.
  await page.getByLabel('Fade (ms in, out)').fill('slow');
  await page.locator('#overlay-fade-note').filter({ hasText: "The overlay's fade is not milliseconds" }).waitFor();
  assert.equal(await page.locator('#overlay-fade').getAttribute('aria-invalid'), 'true');
  await context.close();
});

// Where the browser lets a page write back the files it was given (here a
// picker that stands in for the browser's, keeping what is written).
test('films saved in place get what append writes, replacing the lines they had, once confirmed', async () => {
  const { context, page } = await Open();
  await page.evaluate(() => {
    window.saved = {};
    window.showOpenFilePicker = async () => window.films.map(({ name, bytes }) => ({
      kind: 'file',
      name,
      getFile: async () => new File([new Uint8Array(bytes)], name),
      requestPermission: async () => 'granted',
      createWritable: async () => {
        const parts = [];
        return {
          write: async (part) => { parts.push(part); },
          close: async () => { window.saved[name] = [...new Uint8Array(await new Blob(parts).arrayBuffer())]; },
        };
      },
    }));
  });
  const names = ['frame-based.txt', 'time-based-crlf-bom.txt'];
  await page.evaluate((films) => { window.films = films; },
    names.map((name) => ({ name, bytes: [...readFileSync(join(data, 'subtitles', name))] })));
  await page.getByLabel('Position', { exact: true }).selectOption('R');
  await page.getByRole('button', { name: 'Choose films to save in place' }).click();
  const question = page.getByRole('dialog');
  await question.waitFor();
  // The film carries the avatar at Left: the position chosen replaces it, and the confirmation says so.
  assert.match((await question.getByRole('listitem').allTextContents())[0],
               /, replacing the \d+ it has; position Left changed to Right/);
  await question.getByRole('button', { name: 'Cancel' }).click();
  await page.getByRole('status').filter({ hasText: 'Nothing was appended.' }).waitFor();
  assert.deepEqual(await page.evaluate(() => window.saved), {}, 'nothing written when cancelled');

  await page.getByRole('button', { name: 'Choose films to save in place' }).click();
  await question.getByRole('button', { name: 'Append' }).click();
  await page.getByRole('status').filter({ hasText: 'Ready.' }).waitFor();
  for (const name of names) copyFileSync(join(data, 'subtitles', name), join(scratch, name));
  Cli(['append', ...names, '--position', 'right']);
  const saved = await page.evaluate(() => window.saved);
  for (const name of names) assert.deepEqual(Buffer.from(saved[name]), readFileSync(join(scratch, name)), name);
  assert.match(await page.locator('#results').textContent(), /saved in place/);
  await context.close();
});

// The browser decodes the picture and the desktop's reader decodes it for
// the command line. PNG is lossless, so the pixels are the same by the
// format; for JPEG the two decoders could round differently, so these rows
// compare the whole result (the blocks) for a baseline JPEG with full and
// with halved colour resolution: Chromium and the desktop both decode with
// libjpeg-turbo's defaults and give the same blocks.
test('pictures made avatars in the page give the command line\'s blocks', async () => {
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
    { picture: 'mandelbrot-444.jpg', options: [], set: async () => {} },
    { picture: 'mandelbrot-420.jpg', options: ['--height', '64', '--colours', '16'],
      set: async () => {
        await page.getByLabel('Height', { exact: true }).fill('64');
        await page.getByLabel('Colours', { exact: true }).selectOption('16');
      } },
    { picture: 'mandelbrot-420.jpg', options: ['--fit', '--no-dither', '--background', 'white'],
      set: async () => {
        await page.getByLabel('Fit for players', { exact: true }).check();
        await page.getByLabel('Dithering', { exact: true }).uncheck();
        await page.getByLabel('Key colour', { exact: true }).fill('white');
      } },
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
  // Changes made while a preview is made ask for one more, not one each.
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(data, 'pictures', 'testsrc.png'));
  await page.locator('#readout').filter({ hasText: /\d/ }).waitFor();
  await page.evaluate(() => {
    window.previews = 0;
    const Post = coreWorker.postMessage.bind(coreWorker);
    coreWorker.postMessage = (message, moved) => {
      if (message.op === 'prepare') ++window.previews;
      Post(message, moved);
    };
    for (const height of [40, 41, 42, 43, 44, 45]) {
      document.getElementById('prepare-height').value = String(height);
      document.getElementById('prepare-height').dispatchEvent(new Event('change'));
    }
  });
  await page.locator('#readout').filter({ hasText: /^\d+ x 45 pixels/ }).waitFor();
  assert.ok(await page.evaluate(() => window.previews) <= 2, 'previews no longer wanted are not made');
  // A height the rules refuse is refused in the command line's words,
  // beside the field, and the avatar waits for one they let in.
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(data, 'pictures', 'alpha.png'));
  await page.getByLabel('Height', { exact: true }).fill('300');
  await page.getByLabel('Height', { exact: true }).press('Tab');
  await page.locator('#prepare-height-note').filter({ hasText: 'from 1 to 256, not 300' }).waitFor();
  assert.equal(await page.getByLabel('Height', { exact: true }).getAttribute('aria-invalid'), 'true');
  assert.equal(await page.getByRole('button', { name: 'Use this avatar' }).isDisabled(), true);
  await page.getByLabel('Height', { exact: true }).fill('48');
  await page.getByLabel('Height', { exact: true }).press('Tab');
  await page.locator('#prepare-height-note').filter({ hasText: /^$/ }).waitFor({ state: 'attached' });
  assert.equal(await page.getByRole('button', { name: 'Use this avatar' }).isDisabled(), false);
  // Lines a common player cuts are said with what it keeps, as everywhere.
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(data, 'bmpsuite/g/rgb24.bmp'));
  await page.locator('#long-lines-note').filter({ hasText: 'keeps 2047 characters of a frame-based line' }).waitFor();
  // A key colour that is not one is said beside the field, and waits.
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(data, 'pictures', 'alpha.png'));
  await page.getByLabel('Key colour', { exact: true }).fill('no such colour');
  await page.getByLabel('Key colour', { exact: true }).press('Tab');
  await page.locator('#prepare-key-note').filter({ hasText: 'not a colour: no such colour; give #RRGGBB' }).waitFor();
  assert.equal(await page.getByRole('button', { name: 'Use this avatar' }).isDisabled(), true);
  await context.close();
});

// A 24-bit BMP of width x height, all one colour but its bottom-left pixel,
// which is the transparent colour's.
function OneColourBmp(width, height, [r, g, b], [kr, kg, kb]) {
  const stride = Math.ceil((width * 3) / 4) * 4;
  const file = Buffer.alloc(54 + stride * height);
  file.write('BM', 0, 'latin1');
  file.writeUInt32LE(file.length, 2);
  file.writeUInt32LE(54, 10);
  file.writeUInt32LE(40, 14);
  file.writeInt32LE(width, 18);
  file.writeInt32LE(height, 22);
  file.writeUInt16LE(1, 26);
  file.writeUInt16LE(24, 28);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) file.set(y === 0 && x === 0 ? [kb, kg, kr] : [b, g, r], 54 + y * stride + x * 3);
  }
  return file;
}

test('the banner shows the avatar where the position says, without its transparent colour', async () => {
  const { context, page } = await Open();
  writeFileSync(join(scratch, 'green.bmp'), OneColourBmp(20, 30, [0, 255, 0], [255, 0, 0]));
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(scratch, 'green.bmp'));
  await page.getByRole('status').filter({ hasText: 'Loaded: green.bmp' }).waitFor();
  // Where the banner is green, as [left, right, top, bottom] of each run of
  // columns; and whether any red is left of the transparent pixel.
  const Drawn = () => page.getByRole('img', { name: 'Preview' }).evaluate((canvas) => {
    const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const boxes = [];
    let red = false;
    for (let x = 0; x < width; ++x) {
      for (let y = 0; y < height; ++y) {
        const [r, g, b] = data.slice((y * width + x) * 4, (y * width + x) * 4 + 3);
        red ||= r === 255 && g === 0 && b === 0;
        if (r !== 0 || g !== 255 || b !== 0) continue;
        const box = boxes.at(-1);
        if (box && x <= box[1] + 1) {
          box[1] = x;
          box[2] = Math.min(box[2], y);
          box[3] = Math.max(box[3], y);
        } else {
          boxes.push([x, x, y, y]);
        }
      }
    }
    return { boxes, red, width };
  });
  // W = 495, H = 71: y = (71 - 30) div 2 = 20; Center at 247 - 10.
  for (const position of ['L', 'R', 'LR', 'C']) {
    await page.getByLabel('Position', { exact: true }).selectOption(position);
    const { boxes, red, width } = await Drawn();
    assert.equal(width, 495);
    assert.equal(red, false, `${position}: the transparent colour is not drawn`);
    for (const box of boxes) {
      assert.deepEqual([box[1] - box[0], box[2], box[3]], [19, 20, 49], `${position}: the avatar at its own size`);
    }
    const lefts = boxes.map((box) => box[0]);
    if (position === 'C') assert.deepEqual(lefts, [237]);
    if (position === 'L') assert.ok(lefts.length === 1 && lefts[0] < 237, `${lefts}`);
    if (position === 'R') assert.ok(lefts.length === 1 && lefts[0] > 247, `${lefts}`);
    // Left at L - w - 10, Right at W - L + 10: their sum is W - w.
    if (position === 'LR') assert.deepEqual([lefts.length, lefts[0] + lefts[1]], [2, 495 - 20]);
  }
  // A picture taller than the window's banner is shown whole: the banner is
  // as tall as it.
  writeFileSync(join(scratch, 'tall.bmp'), OneColourBmp(20, 100, [0, 255, 0], [255, 0, 0]));
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(scratch, 'tall.bmp'));
  await page.getByRole('status').filter({ hasText: 'Loaded: tall.bmp' }).waitFor();
  assert.deepEqual((await Drawn()).boxes, [[237, 256, 0, 99]]);
  // At Center, an avatar wider than the gap the text leaves for it covers
  // none of the text: its halves stand either side, white on black.
  writeFileSync(join(scratch, 'wide.bmp'), OneColourBmp(127, 40, [0, 255, 0], [255, 0, 0]));
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(scratch, 'wide.bmp'));
  await page.getByRole('status').filter({ hasText: 'Loaded: wide.bmp' }).waitFor();
  await page.getByLabel('Position', { exact: true }).selectOption('C');
  const { boxes } = await Drawn();
  assert.equal(boxes.length, 1);
  const [left, right] = boxes[0];
  const text = await page.getByRole('img', { name: 'Preview' }).evaluate((canvas) => {
    const { data, width, height } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const columns = [];
    for (let x = 0; x < width; ++x) {
      for (let y = 0; y < height; ++y) {
        if (data[(y * width + x) * 4] > 128 && data[(y * width + x) * 4 + 2] > 128) { columns.push(x); break; }
      }
    }
    return columns;
  });
  assert.ok(text.some((x) => x < left) && text.some((x) => x > right), 'text on both sides');
  assert.deepEqual(text.filter((x) => x >= left - 2 && x <= right + 2), [], 'no text under the avatar');
  await context.close();
});

test('the page speaks the browser\'s language, Polish for languages it lacks', async () => {
  for (const [locale, caption] of [['en-GB', 'Picture'], ['pl-PL', 'Obraz'], ['de-DE', 'Obraz']]) {
    const { context, page } = await Open(locale);
    assert.equal(await page.locator('label[for="picture"]').textContent(), caption, locale);
    await context.close();
  }
  // The core's messages too, in the window's words.
  const { context, page } = await Open('pl-PL');
  writeFileSync(join(scratch, 'broken.bmp'), 'BM this is no bitmap');
  await page.getByLabel('Obraz', { exact: true }).setInputFiles(join(scratch, 'broken.bmp'));
  await page.getByRole('status').filter({ hasText: 'broken.bmp' }).waitFor();
  assert.equal(await page.getByRole('status').textContent(), 'broken.bmp: Nieprawidłowy rozmiar nagłówka bitmapy (1836345698)');
  await page.locator('#language').selectOption('en');
  assert.equal(await page.locator('label[for="picture"]').textContent(), 'Picture');
  // A name of no picture format is refused by its extension, as the window
  // refuses it, whatever its bytes.
  copyFileSync(join(data, 'pictures', 'alpha.png'), join(scratch, 'logo.xyz'));
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(scratch, 'logo.xyz'));
  await page.getByRole('status').filter({ hasText: 'logo.xyz' }).waitFor();
  assert.match(await page.getByRole('status').textContent(), /^logo\.xyz: Unknown picture file extension \(\.xyz\)/);
  // The page's copy of the core's rule chooses as the core does.
  const TresslingCore = createRequire(import.meta.url)(join(root, 'out/web/build/web/tressling_web.js'));
  const core = await TresslingCore({ wasmBinary: readFileSync(join(root, 'out/web/build/web/tressling_web.wasm')) });
  const lists = [[], [''], ['en-GB'], ['EN_us.UTF-8'], ['de-DE', 'en'], ['de-DE'], ['eno'], ['pl@euro', 'en'], ['C'],
                 ['fr', 'PL-pl'], ['en.x', 'pl']];
  for (const tags of lists) {
    assert.equal(await page.evaluate((list) => ChosenLanguage(list), tags), core.chosenLanguage(tags), tags.join(','));
  }
  await context.close();
});

test('every control is reached by the keyboard and has a name', async () => {
  const { context, page } = await Open();
  const reached = new Set();
  for (let step = 0; step < 40; ++step) {
    await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => {
      const element = document.activeElement;
      const label = element.labels?.[0]?.textContent || element.getAttribute('aria-label') || element.textContent;
      return element === document.body ? null : { id: element.id, label: label.trim() };
    });
    if (!focused) continue;
    assert.notEqual(focused.label, '', `#${focused.id} has a name`);
    reached.add(focused.id);
  }
  for (const id of ['language', 'picture', 'position', 'frames', 'time', 'copy-frame', 'frame-lines', 'copy-time',
                    'time-lines', 'films', 'overlay-from', 'overlay-to', 'overlay-height', 'overlay-fade', 'overlay-corner',
                    'overlay-traced']) {
    assert.ok(reached.has(id), `#${id} is reached`);
  }
  await context.close();
});

// What the page does while it works is never stale: the same file can be
// chosen again, a BMP ends a preparation, Copy copies the lines the fields
// ask for, and a second choice of films waits for the first.
test('the page works on what the user chose last, and only on that', async () => {
  const { context, page } = await Open();
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const picture = page.getByLabel('Picture', { exact: true });
  // The same file twice: loaded twice.
  await picture.setInputFiles(join(data, 'bmpsuite/g/pal8.bmp'));
  await page.getByRole('status').filter({ hasText: 'Loaded: pal8.bmp' }).waitFor();
  await page.evaluate(() => { document.getElementById('status').textContent = ''; });
  await picture.setInputFiles(join(data, 'bmpsuite/g/pal8.bmp'));
  await page.getByRole('status').filter({ hasText: 'Loaded: pal8.bmp' }).waitFor();

  // A BMP loaded while a picture is being prepared ends the preparation.
  await picture.setInputFiles(join(data, 'pictures', 'alpha.png'));
  await page.locator('#readout').filter({ hasText: /\d/ }).waitFor();
  await picture.setInputFiles(join(data, 'bmpsuite/g/pal4.bmp'));
  await page.getByRole('status').filter({ hasText: 'Loaded: pal4.bmp' }).waitFor();
  assert.equal(await page.locator('#preparation').isHidden(), true);

  // Copy straight after a change copies the new lines.
  await page.getByLabel('Position', { exact: true }).selectOption('C');
  await page.getByRole('button', { name: 'Copy the frame-based lines' }).click();
  await page.getByRole('status').filter({ hasText: 'Copied.' }).waitFor();
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const expected = Cli(['encode', join(data, 'bmpsuite/g/pal4.bmp'), '--position', 'center', '--block', 'frame']);
  assert.equal(copied, expected);

  // Two choices of films: each confirmed on its own, listing only its films.
  writeFileSync(join(scratch, 'first.txt'), '{1}{2}One\n');
  writeFileSync(join(scratch, 'second.txt'), '{1}{2}Two\n');
  const films = page.getByLabel('Films', { exact: true });
  await films.setInputFiles(join(scratch, 'first.txt'));
  await films.setInputFiles(join(scratch, 'second.txt'));
  const question = page.getByRole('dialog');
  for (const name of ['first.txt', 'second.txt']) {
    await question.waitFor();
    const said = await question.getByRole('listitem').allTextContents();
    assert.deepEqual(said.map((line) => line.split(':')[0]), [name]);
    await question.getByRole('button', { name: 'Append' }).click();
  }
  await page.locator('#results a').filter({ hasText: 'Download' }).first().waitFor();
  assert.deepEqual((await page.locator('#results li').allTextContents()).map((line) => line.split(':')[0]),
                   ['second.txt']);
  await context.close();
});

// Values typed while a picture loads stand: the picture's arrival never
// puts the fields back, and the lines follow what was typed.
test('what the user types while a picture loads stands', async () => {
  const { context, page } = await Open();
  writeFileSync(join(scratch, 'loading.txt'), '{1}{25}Hello\n');
  Cli(['append', 'loading.txt', join(data, 'bmpsuite/g/pal8.bmp'), '--position', 'right', '--frames', '{100}{200}']);
  await page.evaluate(() => {
    // A slow machine: the core answers the picture late.
    const load = Core.loadPicture;
    Core.loadPicture = async (...args) => { await new Promise((done) => setTimeout(done, 700)); return load(...args); };
  });
  for (const [file, picture] of [['bmpsuite/g/pal4.bmp', 'pal4.bmp'], [join(scratch, 'loading.txt'), 'pal8.bmp']]) {
    await page.getByLabel('Position', { exact: true }).selectOption('L');
    await page.getByLabel('Frames', { exact: true }).fill('{733}{777}');
    await page.getByLabel('Time', { exact: true }).fill('00:00:30');
    await page.getByLabel('Picture', { exact: true }).setInputFiles(file.startsWith('/') ? file : join(data, file));
    await page.getByLabel('Position', { exact: true }).selectOption('C');
    await page.getByLabel('Frames', { exact: true }).fill('{5}{6}');
    await page.getByLabel('Time', { exact: true }).fill('0:01:02');
    await page.getByRole('status').filter({ hasText: 'Loaded:' }).waitFor();
    assert.equal(await page.getByLabel('Position', { exact: true }).inputValue(), 'C', file);
    assert.equal(await page.getByLabel('Frames', { exact: true }).inputValue(), '{5}{6}', file);
    assert.equal(await page.getByLabel('Time', { exact: true }).inputValue(), '0:01:02', file);
    const expected = Cli(['encode', join(data, 'bmpsuite/g', picture), '--position', 'center', '--frames', '{5}{6}',
                          '--time', '0:01:02']);
    assert.equal(await BlocksOnceThey(page, expected), expected, file);
    await page.evaluate(() => Status(''));
  }
  await context.close();
});

// Switching the language says again what was said; the focus stays on the
// page's controls when the preparation closes.
test('the status and the results follow the language, and the focus stays in reach', async () => {
  const { context, page } = await Open();
  writeFileSync(join(scratch, 'switch.txt'), '{1}{2}Hello\n');
  await page.getByLabel('Films', { exact: true }).setInputFiles(join(scratch, 'switch.txt'));
  await page.getByRole('dialog').getByRole('button', { name: 'Append' }).click();
  await page.getByRole('status').filter({ hasText: 'Ready.' }).waitFor();
  await page.getByLabel('Language:').selectOption('pl');
  assert.equal(await page.getByRole('status').textContent(), 'Gotowe.');
  assert.match(await page.locator('#results li').first().textContent(),
               /^switch\.txt: dodano klatkowe linie awatara: 10Pobierz$/);

  await page.getByLabel('Język:').selectOption('en');
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(data, 'pictures', 'alpha.png'));
  await page.locator('#readout').filter({ hasText: /\d/ }).waitFor();
  await page.getByRole('button', { name: 'Use this avatar' }).click();
  await page.getByRole('status').filter({ hasText: 'Loaded: alpha.png' }).waitFor();
  assert.equal(await page.evaluate(() => document.activeElement.id), 'position');
  await context.close();
});

// A phone is a first-class screen: from 320 px up nothing is wider than the
// screen, the confirmation fits, and every control a finger uses is at
// least 44 x 44 CSS px (a checkbox through its label), in both languages.
test('a phone gets the whole page within its width and targets a finger can use', async () => {
  for (const [width, locale] of [[320, 'pl-PL'], [390, 'en-US']]) {
    const context = await browser.newContext({ locale, viewport: { width, height: 740 }, isMobile: true, hasTouch: true,
                                                 deviceScaleFactor: 2 });
    const page = await context.newPage();
    await page.goto(pageUrl);
    await page.waitForSelector('body[data-ready="true"]');
    await page.locator('#picture').setInputFiles(join(data, 'pictures', 'alpha.png'));
    await page.locator('#readout').filter({ hasText: /\d/ }).waitFor();
    writeFileSync(join(scratch, 'phone.txt'), '{1}{2}Hello\n');
    await page.locator('#films').setInputFiles(join(scratch, 'phone.txt'));
    await page.getByRole('dialog').waitFor();
    const measured = await page.evaluate(() => {
      const small = [];
      for (const element of document.querySelectorAll('button, select, input, a[href], textarea')) {
        const target = element.type === 'checkbox' ? document.querySelector(`label[for="${element.id}"]`) : element;
        const box = target.getBoundingClientRect();
        if (box.width === 0 && box.height === 0) continue;  // not shown
        if (box.width < 44 || box.height < 44) small.push(`${element.id || element.textContent}: ${box.width} x ${box.height}`);
      }
      const wide = [...document.querySelectorAll('body *')].filter((element) => element.getBoundingClientRect().right > innerWidth + 0.5)
        .map((element) => element.id || element.tagName);
      return { scroll: document.documentElement.scrollWidth, inner: innerWidth, small, wide,
               banner: document.getElementById('banner').getBoundingClientRect().width };
    });
    assert.ok(measured.scroll <= measured.inner, `${width}: the page is ${measured.scroll} px wide`);
    assert.deepEqual(measured.wide, [], `${width}: wider than the screen`);
    assert.deepEqual(measured.small, [], `${width}: targets under 44 px`);
    assert.ok(measured.banner < 495 && measured.banner > 200, `${width}: banner ${measured.banner}`);
    // The banner, scaled to the screen, shows a wide avatar whole at every
    // position: every pixel of each copy is drawn.
    await page.keyboard.press('Escape');
    writeFileSync(join(scratch, 'wide-logo.bmp'), OneColourBmp(127, 60, [0, 255, 0], [255, 0, 0]));
    await page.locator('#picture').setInputFiles(join(scratch, 'wide-logo.bmp'));
    await page.getByRole('status').filter({ hasText: 'wide-logo.bmp' }).waitFor();
    for (const [position, copies] of [['L', 1], ['R', 1], ['LR', 2], ['C', 1]]) {
      await page.locator('#position').selectOption(position);
      const green = await page.locator('#banner').evaluate(async (canvas) => {
        await new Promise((done) => setTimeout(done, 200));  // the core's layout for the new size
        const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
        let count = 0;
        for (let at = 0; at < data.length; at += 4) count += data[at] === 0 && data[at + 1] === 255 && data[at + 2] === 0;
        return count;
      });
      assert.equal(green, copies * (127 * 60 - 1), `${width}: ${position}`);
    }
    await context.close();
  }
});

// The worker answers only what the protocol declares; a call that fails
// rejects with the core's words, and the page goes on.
test('an operation the protocol does not declare is refused by the worker, in words', async () => {
  const { context, page } = await Open();
  const said = await page.evaluate(async () => {
    try {
      await core('deleteEverything', {});
      return 'answered';
    } catch (error) {
      return error instanceof TCoreError ? Word(error.words) : `rejected otherwise: ${error}`;
    }
  });
  assert.equal(said, 'the core has no operation deleteEverything');
  assert.equal(await page.evaluate(() => Core.nameKind({ name: 'film.txt' })), 'film', 'the core goes on');
  await context.close();
});

// A core that stops is started again and given the avatar the old one held;
// one that falls silent (a worker the browser ended without a word) too.
test('a core that stops or falls silent is started again, holding the avatar it held', async () => {
  const { context, page } = await Open();
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(data, 'bmpsuite/g/pal8.bmp'));
  await page.getByRole('status').filter({ hasText: 'Loaded: pal8.bmp' }).waitFor();
  const [worker] = page.workers();
  await worker.evaluate(() => { setTimeout(() => { throw new Error('ended'); }); });
  await page.getByRole('status').filter({ hasText: 'was started again; the avatar and the fields are as they were' })
    .waitFor();
  await page.locator('#position').selectOption({ index: 1 });
  const right = Cli(['encode', join(data, 'bmpsuite/g/pal8.bmp'), '--position', 'right']);
  assert.equal(await BlocksOnceThey(page, right), right);
  // Silent, holding a prepared avatar: the worker is gone, and the next
  // call gets no answer.
  await page.locator('#position').selectOption({ index: 0 });
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(data, 'pictures', 'alpha.png'));
  await page.getByRole('button', { name: 'Use this avatar' }).click();
  await page.getByRole('status').filter({ hasText: 'Loaded: alpha.png' }).waitFor();
  const alpha = Cli(['encode', join(data, 'pictures', 'alpha.png'), '--prepare']);
  assert.equal(await BlocksOnceThey(page, alpha), alpha);
  await page.evaluate(() => {
    coreWorker.terminate();
    Status('');
  });
  // Found out at once: the lines are never those of the old position for long.
  await page.locator('#position').selectOption({ index: 1 });
  await page.getByRole('status').filter({ hasText: 'was started again' }).waitFor({ timeout: 5000 });
  const alphaRight = Cli(['encode', join(data, 'pictures', 'alpha.png'), '--prepare', '--position', 'right']);
  assert.equal(await BlocksOnceThey(page, alphaRight), alphaRight);
  await context.close();
});

// Long work on films can be stopped: nothing is offered, the films are as
// they were (the page writes none until the user has the results), and the
// avatar is the one held before.
test('appending to a large film can be stopped, and the avatar stays', async () => {
  const { context, page } = await Open();
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(data, 'bmpsuite/g/pal8.bmp'));
  await page.getByRole('status').filter({ hasText: 'Loaded: pal8.bmp' }).waitFor();
  const film = join(scratch, 'long-film.txt');
  writeFileSync(film, '{1}{2}A line of dialogue, as long as most are in a film.\n'.repeat(3000000));
  const before = readFileSync(film);
  await page.getByLabel('Films', { exact: true }).setInputFiles(film);
  await page.locator('#progress').waitFor({ timeout: 20000 });
  await page.getByRole('button', { name: 'Stop' }).click({ timeout: 20000 });
  await page.getByRole('status').filter({ hasText: 'Nothing was appended.' }).waitFor();
  assert.equal(await page.locator('#results a').count(), 0);
  assert.equal(await page.locator('#confirm').evaluate((dialog) => dialog.open), false);
  assert.ok(readFileSync(film).equals(before));
  const pal8 = Cli(['encode', join(data, 'bmpsuite/g/pal8.bmp')]);
  assert.equal(await BlocksOnceThey(page, pal8), pal8);
  assert.equal(await page.getByRole('button', { name: 'Stop' }).isHidden(), true);
  rmSync(film);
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
  // Limits: a PNG whose header says 100000 x 100000 is refused before it is
  // decoded (no decoder is asked, so the words are ours), and a film over
  // 256 MiB before it is read.
  const png = Buffer.alloc(33);
  png.write('\x89PNG\r\n\x1a\n', 0, 'latin1');
  png.writeUInt32BE(13, 8);
  png.write('IHDR', 12, 'latin1');
  png.writeUInt32BE(100000, 16);
  png.writeUInt32BE(100000, 20);
  png.set([8, 6, 0, 0, 0], 24);
  writeFileSync(join(scratch, 'huge.png'), png);
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(scratch, 'huge.png'));
  await page.getByRole('status').filter({ hasText: 'huge.png' }).waitFor();
  assert.equal(await page.getByRole('status').textContent(),
               'huge.png is too large a picture (100000 x 100000 pixels; at most 33554432 pixels are read)');
  const big = join(scratch, 'big.txt');
  writeFileSync(big, '');
  truncateSync(big, 257 * 1024 * 1024);
  await page.getByLabel('Films', { exact: true }).setInputFiles(big);
  await page.locator('#results').filter({ hasText: 'big.txt' }).waitFor();
  assert.equal(await page.locator('#results').textContent(),
               'big.txt: too large a file (269484032 bytes; the page reads at most 268435456)');
  rmSync(big);
  copyFileSync(join(data, 'bmpsuite/g/pal8.bmp'), join(scratch, 'good.bmp'));
  await page.getByLabel('Picture', { exact: true }).setInputFiles(join(scratch, 'good.bmp'));
  const good = Cli(['encode', 'good.bmp']);
  assert.equal(await BlocksOnceThey(page, good), good);
  await context.close();
});
