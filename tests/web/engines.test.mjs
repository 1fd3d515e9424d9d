// The page in the three browser engines Debian ships, opened from the disk:
// Chromium (playwright-core), Firefox ESR (driven over WebDriver BiDi by
// puppeteer-core) and WebKitGTK, the engine of Safari (its MiniBrowser,
// driven by selenium-webdriver through WebKitWebDriver; scripts/test-web
// runs this under Xvfb). Each gives the command line's bytes: the built-in
// blocks, a loaded BMP, every picture of the table make-test-pictures
// writes, prepared, and appends to a MicroDVD, a TMPlayer and an ASS film;
// and each refuses the table's hostile files in the command line's words.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { Builder, By } from 'selenium-webdriver';

import { Scratch, data, kHelloScript, pageUrl, root } from './fixture.mjs';

const { scratch, Cli } = Scratch('engines');

// The table of pictures, and what the command line makes of each, named as
// the page names it: the blocks, or the words that refuse it. A BMP is the
// avatar as it is, in the page as in the window: not prepared.
const pictures = join(scratch, 'pictures');
execFileSync(join(root, 'build/tests/make-test-pictures'), [pictures]);
const kTable = readdirSync(pictures).sort().map((file) => {
  try {
    return { file, blocks: Cli(['encode', file, ...(file.endsWith('.bmp') ? [] : ['--prepare'])], pictures) };
  } catch (error) {
    // The command line's messages for a BMP name no file; the page's do.
    const words = error.stderr.replace(/^tressling-cli: /, '').trim();
    return { file, refused: file.endsWith('.bmp') ? `${file}: ${words}` : words };
  }
});

// A port nobody listens on, for WebKitWebDriver.
function FreePort() {
  return new Promise((done) => {
    const server = createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

// Each engine behind the same few verbs: open the page, give an input files,
// run a function in the page (its promise awaited), close.
const kEngines = {
  // Without WebGL, as on many office machines: the page needs none.
  Chromium: async () => {
    const browser = await chromium.launch({ executablePath: '/usr/bin/chromium',
                                            args: ['--no-sandbox', '--disable-webgl', '--disable-3d-apis'] });
    const page = await browser.newPage();
    return {
      open: (url) => page.goto(url),
      files: (id, paths) => page.locator(`#${id}`).setInputFiles(paths),
      run: (fn, ...args) => page.evaluate(([source, given]) => (0, eval)(`(${source})`)(...given), [fn.toString(), args]),
      close: () => browser.close(),
    };
  },
  'Firefox ESR': async () => {
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true, protocol: 'webDriverBiDi',
      userDataDir: mkdtempSync(join(scratch, 'firefox-')),
    });
    const page = await browser.newPage();
    return {
      open: (url) => page.goto(url),
      files: async (id, paths) => (await page.$(`#${id}`)).uploadFile(...paths),
      run: (fn, ...args) => page.evaluate(fn, ...args),
      close: () => browser.close(),
    };
  },
  WebKitGTK: async () => {
    const port = await FreePort();
    const service = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`], { stdio: 'ignore' });
    let driver;
    for (let tries = 0; !driver; ++tries) {
      try {
        driver = await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { binary: '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
                                        args: ['--automation'] },
        }).build();
      } catch (error) {
        if (tries > 50) throw error;
        await new Promise((done) => setTimeout(done, 100));  // the driver is still starting
      }
    }
    return {
      open: (url) => driver.get(url),
      files: async (id, paths) => driver.findElement(By.id(id)).sendKeys(paths.join('\n')),
      run: (fn, ...args) => driver.executeScript(`return (${fn})(...arguments)`, ...args),
      close: async () => {
        await driver.quit();
        service.kill();
      },
    };
  },
};

// Waits until fn, run in the page, gives something true; that, or a failure naming what.
async function WaitFor(engine, what, fn, ...args) {
  for (const start = Date.now(); Date.now() - start < 15000;) {
    const got = await engine.run(fn, ...args);
    if (got) return got;
    await new Promise((done) => setTimeout(done, 100));
  }
  throw new Error(`waited in vain for ${what}`);
}

for (const [name, Start] of Object.entries(kEngines)) {
  describe(name, () => {
    let engine;
    before(async () => {
      engine = await Start();
      await engine.open(pageUrl);
      await WaitFor(engine, 'the page to be ready', () => document.body.dataset.ready === 'true');
    });
    after(() => engine?.close());

    test('the built-in blocks and a loaded BMP are the command line\'s', async () => {
      const builtin = Cli(['encode']);
      const ShowsBlocks = (want) =>
        `${document.getElementById('frame-lines').value}\n${document.getElementById('time-lines').value}` === want;
      await WaitFor(engine, 'the built-in blocks', ShowsBlocks, builtin);
      await engine.files('picture', [join(data, 'bmpsuite/g/pal8.bmp')]);
      const pal8 = Cli(['encode', join(data, 'bmpsuite/g/pal8.bmp')]);
      await WaitFor(engine, 'the blocks of pal8.bmp', ShowsBlocks, pal8);
    });

    test('every picture of the table is prepared to the command line\'s blocks, or refused in its words', async () => {
      // The command line speaks English.
      await engine.run(() => {
        const language = document.getElementById('language');
        language.value = 'en';
        language.dispatchEvent(new Event('change'));
      });
      for (const row of kTable) {
        await engine.run(() => { document.getElementById('status').textContent = ''; });
        await engine.files('picture', [join(pictures, row.file)]);
        if (row.refused) {
          const said = await WaitFor(engine, `the words for ${row.file}`, (want) => {
            const status = document.getElementById('status').textContent;
            return (status === want || /\(/.test(status)) && status;
          }, row.refused);
          assert.equal(said, row.refused, `${name}: ${row.file}`);
          continue;
        }
        await WaitFor(engine, `the preparation of ${row.file}`, () =>
          !document.getElementById('preparation').hidden && /\d/.test(document.getElementById('readout').textContent));
        await engine.run(() => document.getElementById('prepare-use').click());
        await WaitFor(engine, `the blocks of ${row.file}`, (want) =>
          `${document.getElementById('frame-lines').value}\n${document.getElementById('time-lines').value}` === want,
                      row.blocks);
        await engine.run(() => { document.getElementById('readout').textContent = ''; });
      }
      await engine.files('picture', [join(data, 'bmpsuite/g/pal8.bmp')]);
      await WaitFor(engine, 'pal8.bmp loaded again', () => document.getElementById('status').textContent.includes('pal8'));
    });

    // The script in smooth shapes, traced in this engine's WebAssembly.
    test('films get exactly what tressling-cli append --trace writes', async () => {
      const films = {
        'frames.txt': '{1}{25}Hello\r\n{30}{50}World\r\n',
        'times.txt': '00:00:01:Hello\n00:00:05:World\n',
        'film.ass': kHelloScript,
      };
      const folder = mkdtempSync(join(scratch, 'films-'));
      for (const [film, text] of Object.entries(films)) writeFileSync(join(folder, film), text);
      // The results' bytes, as the page hands them to its download links.
      await engine.run(() => {
        window.offered = [];
        const Make = URL.createObjectURL;
        URL.createObjectURL = (blob) => { window.offered.push(blob); return Make(blob); };
      });
      await engine.run(() => document.getElementById('overlay-traced').click());
      await engine.files('films', Object.keys(films).map((film) => join(folder, film)));
      await WaitFor(engine, 'the confirmation', () => document.getElementById('confirm').open);
      await engine.run(() => document.querySelector('#confirm button[value="append"]').click());
      const got = await WaitFor(engine, 'the results', async (count) => {
        if (window.offered.length < count) return null;
        return Promise.all(window.offered.map(async (blob) => [...new Uint8Array(await blob.arrayBuffer())]));
      }, Object.keys(films).length);
      for (const [film, text] of Object.entries(films)) writeFileSync(join(scratch, film), text);
      Cli(['append', ...Object.keys(films), '--trace', join(data, 'bmpsuite/g/pal8.bmp')]);
      for (const [index, film] of Object.keys(films).entries()) {
        assert.deepEqual(Buffer.from(got[index]), readFileSync(join(scratch, film)), `${name}: ${film}`);
      }
    });
  });
}
