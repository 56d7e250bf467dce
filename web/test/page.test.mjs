// The page in a real browser (Debian's Chromium, headless), served from 127.0.0.1 and opened
// from file://: its pages are trd2html's to the byte for every option, a batch comes back as one
// zip with the folders kept, failures are listed with the engine's status texts, a document's
// markup runs no script, a 64 MiB document converts, one of the core's size limit is refused
// unread, a batch goes on after the engine runs out of memory, and nothing is requested from
// elsewhere.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, truncateSync,
         writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { unzipSync } from 'fflate';

import { closePage, convert, download, drop, fileUrl, listFiles, makeTestDocuments, openPage,
         releaseDir, repo, resultDigest, results, setOptions, testSession,
         trd2html } from './browser.mjs';

const makeBenchDocuments = join(releaseDir, 'bench', 'make_bench_documents');

let work;
let batch;
let server;
let browser;
// Every page opened, for the final look at what they requested.
const pages = [];

async function open(url, settings) {
  const page = await openPage(browser, url, settings);
  pages.push({ url, requests: page.requests });
  return page;
}

// trd2html's switches for the page's options.
function trd2htmlSwitches({ numbers = true, farsiYeh = false, fontSizes = false, text = false,
                            escape = false }) {
  const switches = [numbers ? '--numbers' : '--no-numbers',
                    farsiYeh ? '--farsi-yeh' : '--arabic-yeh',
                    fontSizes ? '--font-size' : '--no-font-size'];
  if (text) {
    switches.push('--to', 'text');
  } else if (escape) {
    // Escaping concerns HTML only: text has no markup, and trd2html refuses the pair.
    switches.push('--escape-plain');
  }
  return switches;
}

// trd2html's page for each document of `folder` (paths relative to the folder's parent, as the
// page's zip names them).
function expectedPages(folder, name, switches, extension) {
  const copy = mkdtempSync(join(work, 'expected-'));
  cpSync(folder, join(copy, name), { recursive: true });
  const documents = listFiles(join(copy, name)).map((path) => `${name}/${path}`);
  execFileSync(trd2html, ['-q', '-j', '2', ...switches, ...documents], { cwd: copy });
  const pages = new Map(documents.map((path) => {
    const page = path.replace(/\.trd$/, extension);
    return [page, readFileSync(join(copy, page))];
  }));
  rmSync(copy, { recursive: true });
  return pages;
}

// The pages of a batch's zip, by path; its last entry, report.csv, is its report (its rows are
// held against trd2html's in results.test.mjs).
function zipPages(bytes) {
  const entries = Object.entries(unzipSync(bytes));
  assert.equal(entries.at(-1)?.[0], 'report.csv', 'the zip ends with the report');
  return new Map(entries.slice(0, -1));
}

function assertSamePages(actual, expected, label) {
  assert.deepEqual([...actual.keys()].sort(), [...expected.keys()].sort(), label);
  for (const [path, bytes] of expected) {
    assert.ok(Buffer.from(actual.get(path)).equals(bytes), `${label}: ${path} differs`);
  }
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

testSession('parsetta-web-test-', (session) => {
  ({ work, server, browser } = session);
  batch = join(work, 'archive');
  execFileSync(makeTestDocuments, ['batch', '300', batch]);
  copyFileSync(join(repo, 'examples', 'sample.trd'), join(batch, 'sample.trd'));
});

describe('every option gives trd2html\'s pages, in one zip with the folders kept', () => {
  const combinations = [];
  for (const text of [false, true]) {
    for (const numbers of [true, false]) {
      for (const farsiYeh of [false, true]) {
        for (const fontSizes of [false, true]) {
          for (const escape of [false, true]) {
            combinations.push({ text, numbers, farsiYeh, fontSizes, escape });
          }
        }
      }
    }
  }
  let page;
  before(async () => { page = await open(server.url); });
  after(async () => { await closePage(page); });

  for (const options of combinations) {
    const label = JSON.stringify(options);
    test(label, async () => {
      const switches = trd2htmlSwitches(options);
      await setOptions(page, options);
      await convert(page, [batch], { folder: true });
      assert.deepEqual((await results(page)).failed, []);
      const zip = await download(page, '#download-all');
      assert.equal(zip.name, 'parsetta-pages.zip');
      const actual = zipPages(zip.bytes);
      assertSamePages(actual, expectedPages(batch, 'archive', switches, options.text ? '.txt' : '.html'), label);
    });
  }
});

// The form as the page opens is trd2html's without options: the engine's defaults.
test('the page as it opens converts as trd2html does without options', async () => {
  const page = await open(server.url);
  await convert(page, [batch], { folder: true });
  const zip = await download(page, '#download-all');
  assertSamePages(zipPages(zip.bytes),
                  expectedPages(batch, 'archive', [], '.html'), 'as it opens');
  await closePage(page);
});

// The digits and the code page of plain runs are trd2html's --digits and --plain-encoding, and an
// editable document chosen as the page offers it has no numbers, as trd2html gives none.
describe('the digits, the code page and the numbers are trd2html\'s', () => {
  let page;
  before(async () => { page = await open(server.url); });
  after(async () => { await closePage(page); });

  for (const [digits, plainEncoding] of [['persian', 'windows-1252'], ['ascii', 'cp437']]) {
    test(`${digits} digits, plain runs in ${plainEncoding}`, async () => {
      await setOptions(page, { digits, plainEncoding });
      await convert(page, [batch], { folder: true });
      const zip = await download(page, '#download-all');
      const switches = [...trd2htmlSwitches({}), '--digits', digits,
                        '--plain-encoding', plainEncoding];
      assertSamePages(zipPages(zip.bytes),
                      expectedPages(batch, 'archive', switches, '.html'), switches.join(' '));
    });
  }

  test('an editable document without numbers unless asked', async () => {
    await page.click('input[name="format"][value="html"]');
    await page.click('input[name="format"][value="docx"]');
    assert.equal(await page.$eval('#numbers', (box) => box.checked), false);
    await page.click('input[name="format"][value="html"]');
    assert.equal(await page.$eval('#numbers', (box) => box.checked), true);
  });
});

// The choices of format are the engine's table, row for row: a format the table gains without
// a choice on the page (or a choice it loses) fails here.
test('the page offers the engine\'s formats, in the table\'s order', async () => {
  const page = await open(server.url);
  const { offered, table } = await page.evaluate(async () => {
    const worker = new Worker(URL.createObjectURL(new Blob([ParsettaWorkerSource], { type: 'text/javascript' })));
    const { formats } = await new Promise((resolve) => {
      worker.onmessage = ({ data }) => resolve(data);
      worker.postMessage({ id: 1, type: 'formats' });
    });
    worker.terminate();
    return {
      offered: [...document.querySelectorAll('input[name="format"]')].map((radio) => radio.value),
      table: formats.map(({ name }) => name),
    };
  });
  assert.deepEqual(offered, table);
  assert.deepEqual(table, ['html', 'text', 'odt', 'docx']);
  await closePage(page);
});

// An editable document is zipped by the worker (fflate) and by trd2html (zlib): the containers
// differ, their parts are the same bytes, in the same order, mimetype first and stored.
describe('editable documents have trd2html\'s parts, in one zip with the folders kept', () => {
  let page;
  before(async () => { page = await open(server.url); });
  after(async () => { await closePage(page); });

  for (const office of ['odt', 'docx']) {
    for (const numbers of [true, false]) {
      const options = { office, numbers, farsiYeh: true, fontSizes: true };
      const label = JSON.stringify(options);
      test(label, async () => {
        await setOptions(page, options);
        await convert(page, [batch], { folder: true });
        assert.deepEqual((await results(page)).failed, []);
        const zip = await download(page, '#download-all');
        const actual = zipPages(zip.bytes);
        const switches = ['--to', office, ...trd2htmlSwitches(options)];
        const expected = expectedPages(batch, 'archive', switches, `.${office}`);
        assert.deepEqual([...actual.keys()].sort(), [...expected.keys()].sort(), label);
        for (const [path, bytes] of expected) {
          const parts = (zipBytes) => Object.entries(unzipSync(new Uint8Array(zipBytes)))
            .map(([name, content]) => [name, sha256(content)]);
          assert.deepEqual(parts(actual.get(path)), parts(bytes), `${label}: ${path}`);
          if (office === 'odt') {
            assert.equal(Buffer.from(actual.get(path)).subarray(30, 77).toString('latin1'),
                         'mimetypeapplication/vnd.oasis.opendocument.text', `${label}: ${path}`);
          }
        }
      });
    }
  }
});

describe('from file://', () => {
  let page;
  before(async () => { page = await open(fileUrl()); });
  after(async () => { await closePage(page); });

  test('a batch gives trd2html\'s pages', async () => {
    await setOptions(page, { farsiYeh: true, fontSizes: true });
    await convert(page, [batch], { folder: true });
    const zip = await download(page, '#download-all');
    assertSamePages(zipPages(zip.bytes),
                    expectedPages(batch, 'archive', trd2htmlSwitches({ farsiYeh: true, fontSizes: true }), '.html'),
                    'file://');
  });

  test('one document is downloaded on its own and previewed in a frame that runs no script', async () => {
    await setOptions(page, {});
    await convert(page, [join(repo, 'examples', 'sample.trd')]);
    assert.deepEqual(await results(page), { converted: [{ path: 'sample.html', warning: null }], failed: [] });
    assert.equal(await page.$eval('#download-all', (link) => link.hidden), true);
    const single = await download(page, '#converted li a');
    assert.equal(single.name, 'sample.html');
    assert.ok(single.bytes.equals(execFileSync(trd2html, ['-o', '-', join(repo, 'examples', 'sample.trd')])));
    const frame = await page.$eval('#preview', (iframe) => ({
      sandbox: iframe.getAttribute('sandbox'), src: iframe.src, hidden: iframe.closest('section').hidden,
    }));
    assert.deepEqual({ ...frame, src: frame.src.slice(0, 5) }, { sandbox: '', src: 'blob:', hidden: false });
  });
});

describe('failures', () => {
  let page;
  let folder;
  before(async () => {
    page = await open(server.url);
    folder = join(work, 'mixed');
    mkdirSync(folder);
    copyFileSync(join(repo, 'examples', 'sample.trd'), join(folder, 'letter.'));
    copyFileSync(join(batch, 'doc-003.trd'), join(folder, 'noext'));
    writeFileSync(join(folder, 'empty.trd'), '');
    writeFileSync(join(folder, 'notes.trd'), 'plain words, no Tovarel header\n');
    writeFileSync(join(folder, 'no-marker.htm'), '<html><body>no place for the text</body></html>');
  });
  after(async () => { await closePage(page); });

  test('bad documents are listed with their status texts and the others still convert', async () => {
    await setOptions(page, {});
    const names = ['empty.trd', 'letter.', 'notes.trd', 'noext'];
    await convert(page, names.map((name) => join(folder, name)));
    assert.deepEqual(await results(page), {
      converted: [{ path: 'letter.html', warning: null }, { path: 'noext.html', warning: null }],
      failed: [{ path: 'empty.trd', message: 'Input file is not Tovarel file!' },
               { path: 'notes.trd', message: 'Input file is not Tovarel file!' }],
    });
    const zip = unzipSync((await download(page, '#download-all')).bytes);
    assert.ok(Buffer.from(zip['letter.html']).equals(execFileSync(trd2html, ['-o', '-', join(folder, 'letter.')])));
  });

  test('a cut-short document is converted and shown with a warning', async () => {
    const cutShort = listFiles(batch).map((path) => join(batch, path)).filter((path) => {
      const bytes = readFileSync(path);
      return bytes.at(-1) !== 0x1f && !(bytes.at(-2) === 0x00 && bytes.at(-1) === 0x06);
    })[0];
    assert.ok(cutShort, 'the generated batch has a document cut short');
    await setOptions(page, {});
    await convert(page, [cutShort]);
    const { converted, failed } = await results(page);
    assert.deepEqual(failed, []);
    assert.match(converted[0].warning, /cut short/);
  });

  test('a template without the marker is refused with its status; one with it is used', async () => {
    await setOptions(page, { template: join(folder, 'no-marker.htm') });
    await convert(page, [join(folder, 'letter.'), join(folder, 'noext')]);
    assert.deepEqual((await results(page)).failed, [
      { path: 'letter.', message: 'HTM-file has no <!- farsi -> marker!' },
      { path: 'noext', message: 'HTM-file has no <!- farsi -> marker!' },
    ]);

    const template = join(repo, 'examples', 'template.htm');
    await setOptions(page, { template });
    await convert(page, [join(folder, 'letter.')]);
    const single = await download(page, '#converted li a');
    assert.ok(single.bytes.equals(execFileSync(trd2html, ['-t', template, '-o', '-', join(folder, 'letter.')])));
  });
});

describe('dropped documents', () => {
  let dropped;
  before(() => {
    dropped = join(work, 'dropped');
    execFileSync(makeTestDocuments, ['batch', '6', dropped]);
  });

  test('a dropped folder keeps its folders in the zip, beside a dropped file', async () => {
    const page = await open(server.url);
    await setOptions(page, {});
    await drop(page, [dropped, join(repo, 'examples', 'sample.trd')]);
    await convert(page, []);
    const zip = zipPages((await download(page, '#download-all')).bytes);
    const expected = expectedPages(dropped, 'dropped', trd2htmlSwitches({}), '.html');
    expected.set('sample.html', execFileSync(trd2html, ['-o', '-', join(repo, 'examples', 'sample.trd')]));
    assertSamePages(zip, expected, 'dropped');
    await closePage(page);
  });

  test('from file://, a dropped file is taken and a dropped folder is pointed to the button', async () => {
    const page = await open(fileUrl());
    await drop(page, [dropped, join(repo, 'examples', 'sample.trd')]);
    assert.match(await page.$eval('#chosen', (chosen) => chosen.textContent),
                 /^1 document chosen\. A folder dropped .*Choose a folder/);
    await convert(page, []);
    assert.deepEqual(await results(page), { converted: [{ path: 'sample.html', warning: null }], failed: [] });
    await closePage(page);
  });
});

test('a document whose plain runs hold <script> runs no script in the page', async () => {
  const page = await open(server.url);
  const document = join(work, 'script.trd');
  execFileSync(makeTestDocuments, ['script', document]);
  await setOptions(page, {});
  await convert(page, [document]);
  const single = await download(page, '#converted li a');
  assert.match(single.bytes.toString('latin1'), /<script>alert/, 'the markup is copied as it is');
  // The preview has loaded the page with its script and handler; neither may run.
  const preview = await page.waitForFrame((frame) => frame.url().startsWith('blob:'));
  await preview.waitForFunction(() => document.readyState === 'complete');
  assert.equal(await preview.evaluate(() => document.querySelectorAll('script, img[onerror]').length), 2);
  await new Promise((done) => setTimeout(done, 500));
  assert.deepEqual(page.dialogs, []);
  assert.ok(!page.consoleLines.some((line) => line.includes('script ran')), page.consoleLines.join('\n'));

  // With the escape option the markup is text; as plain text the page has no markup of its own.
  // (Byte for byte against trd2html these are in the option table above.)
  await setOptions(page, { escape: true });
  await convert(page, [document]);
  const escaped = (await download(page, '#converted li a')).bytes.toString('latin1');
  assert.match(escaped, /&lt;script&gt;alert/);
  assert.doesNotMatch(escaped, /<script>alert/);
  await setOptions(page, { text: true });
  await convert(page, [document]);
  const text = await download(page, '#converted li a');
  assert.equal(text.name, 'script.txt');
  const lines = text.bytes.toString('utf8');
  assert.ok(lines.startsWith("سلام<script>alert('script ran'); console.log('script ran')</script>" +
                             "<img src=x onerror=\"alert('handler ran')\">\n"), lines);
  assert.doesNotMatch(lines, /<br>|<tt>|<html/i);
  await closePage(page);
});

test('an editable document past its format\'s limit is refused with the reason, not zipped', async () => {
  const page = await open(server.url);
  const document = join(work, 'large.trd');
  execFileSync(makeTestDocuments, ['past-docx-limit', document]);
  await setOptions(page, { office: 'docx' });
  await convert(page, [document]);
  assert.deepEqual(await results(page), {
    converted: [],
    failed: [{ path: 'large.trd', message: 'Failed to write OUT-file! (the document\'s text is ' +
                                           'too large for DOCX: its part would pass 4 GiB)' }],
  });
  rmSync(document);
  await closePage(page);
});

describe('names', () => {
  let page;
  before(async () => { page = await open(server.url); });
  after(async () => { await closePage(page); });

  // The worker's answer for `paths`: the core's output name, as the zip stores it.
  const outputNames = (paths, flags) => page.evaluate(async (paths, flags) => {
    const worker = new Worker(URL.createObjectURL(new Blob([ParsettaWorkerSource], { type: 'text/javascript' })));
    const answer = await new Promise((resolve) => {
      worker.onmessage = ({ data }) => resolve(data);
      worker.postMessage({ id: 1, type: 'names', paths, flags });
    });
    worker.terminate();
    return answer.names;
  }, paths, flags);

  test('each output is named by the core, and no zip entry can leave the folder it is extracted into', async () => {
    const cases = [
      ['letters/1370.nowruz.trd', 'letters/1370.nowruz.html'],
      ['a.b/letter', 'a.b/letter.html'],
      ['letter.', 'letter.html'],
      ['نامه‌ها/نوروز.TRD', 'نامه‌ها/نوروز.html'],
      ['..\\..\\evil.trd', '.._.._evil.html'],
      ['../../evil.trd', 'evil.html'],
      ['/etc/cron.d/x.trd', 'etc/cron.d/x.html'],
      ['C:\\Windows\\x.trd', '_Windows_x.html'],
      ['C:/Windows/x.trd', 'Windows/x.html'],
      ['c:x.trd', 'x.html'],
      ['./a//b/./c.trd', 'a/b/c.html'],
      ['a/C:b.trd', 'a/C:b.html'],
    ];
    assert.deepEqual(await outputNames(cases.map(([path]) => path), 0), cases.map(([, name]) => name));
    // The second row of the engine's table is text.
    assert.deepEqual(await outputNames(['a/b.trd', '..\\c.trd'], 1 << 8), ['a/b.txt', '.._c.txt']);
  });

  test('documents whose names hold a backslash or a drive are listed and zipped by their safe names', async () => {
    const folder = join(work, 'names');
    mkdirSync(folder);
    const names = ['..\\..\\evil.trd', 'C:drive.trd', 'plain.trd'];
    for (const name of names) {
      copyFileSync(join(repo, 'examples', 'sample.trd'), join(folder, name));
    }
    await setOptions(page, {});
    await convert(page, names.map((name) => join(folder, name)));
    const expected = ['.._.._evil.html', 'drive.html', 'plain.html'];
    assert.deepEqual((await results(page)).converted.map(({ path }) => path), expected);
    const zip = zipPages((await download(page, '#download-all')).bytes);
    assert.deepEqual([...zip.keys()].sort(), [...expected].sort());
  });

  test('the chosen documents are counted in words that fit the number', async () => {
    const documents = [join(repo, 'examples', 'sample.trd'), join(batch, 'doc-003.trd')];
    const chosen = async (count) => {
      await page.$eval('#documents-input', (input) => { input.value = ''; });
      await (await page.$('#documents-input')).uploadFile(...documents.slice(0, count));
      return page.$eval('#chosen', (element) => element.textContent);
    };
    try {
      await page.select('#language', 'en');
      assert.equal(await chosen(1), '1 document chosen.');
      assert.equal(await chosen(2), '2 documents chosen.');
      await page.select('#language', 'fa');
      assert.equal(await chosen(1), '۱ سند برگزیده شد.');
      assert.equal(await chosen(2), '۲ سند برگزیده شد.');
    } finally {
      // The choice is kept for later visits; the pages opened after this one follow the browser.
      await page.evaluate(() => localStorage.removeItem('parsetta-language'));
    }
  });
});

test('the interface follows the browser\'s language and switches between English and Persian', async () => {
  const page = await open(server.url, { language: 'fa-IR' });
  const direction = () => page.evaluate(() => [document.documentElement.lang, document.documentElement.dir,
                                                document.querySelector('#convert').textContent]);
  assert.deepEqual(await direction(), ['fa', 'rtl', 'تبدیل']);
  await page.select('#language', 'en');
  assert.deepEqual(await direction(), ['en', 'ltr', 'Convert']);
  await closePage(page);
});

test('a 64 MiB document converts', async () => {
  const document = join(work, 'large.trd');
  execFileSync(makeBenchDocuments, ['document', '64', document]);
  const expected = execFileSync(trd2html, ['-o', '-', document], { maxBuffer: 1 << 30 });
  const page = await open(server.url, { bypassCsp: true });
  await setOptions(page, {});
  await convert(page, [document]);
  assert.deepEqual((await results(page)).failed, []);
  assert.deepEqual(await resultDigest(page, '#converted li a'),
                   { size: expected.length, sha256: sha256(expected) });
  await closePage(page);
});

// A sparse file: its size is all the page reads of it.
test('a document of the core\'s size limit or larger is refused as too large, unread', async () => {
  const folder = join(work, 'sizes');
  mkdirSync(folder);
  const sizes = [['at-the-limit.trd', 2 ** 31 - 2], ['past-4-gib.trd', 2 ** 32 + 7]];
  for (const [name, size] of sizes) {
    writeFileSync(join(folder, name), '');
    truncateSync(join(folder, name), size);
  }
  const page = await open(server.url);
  await setOptions(page, {});
  await convert(page, sizes.map(([name]) => join(folder, name)));
  assert.deepEqual((await results(page)).failed,
                   sizes.map(([path]) => ({ path, message: 'TRD-file is too large!' })));
  await closePage(page);
  rmSync(folder, { recursive: true });
});

// The engine's memory grows to 2 GiB at most, and the core allocates little beyond the document,
// so only a document that leaves it less than that makes the module abort. Where that is
// depends on the build: the largest sparse document that converts alone is found first (to
// 32 KiB), and one a little larger is the batch's first. The worker starts a fresh module after
// the abort: the documents after it convert as they would alone.
test('after the engine runs out of memory, the next documents of the batch still convert', async () => {
  const folder = join(work, 'abort');
  mkdirSync(folder);
  // Named to come first in the batch, whose documents are in the order of their names.
  const huge = join(folder, 'aborts.trd');
  copyFileSync(join(repo, 'examples', 'sample.trd'), huge);
  const convertsAlone = async (size) => {
    truncateSync(huge, size);
    const page = await open(server.url);
    await setOptions(page, {});
    await convert(page, [huge]);
    const { failed } = await results(page);
    await closePage(page);
    return failed.length === 0;
  };
  // A document of 2040 MiB converts in this build, one of 2044 MiB does not fit.
  let [converts, fails] = [2040 * 2 ** 20, 2044 * 2 ** 20];
  while (fails - converts > 32 * 1024) {
    const middle = (converts + fails) / 2;
    [converts, fails] = (await convertsAlone(middle)) ? [middle, fails] : [converts, middle];
  }

  truncateSync(huge, fails + 32 * 1024);
  const after = [join(batch, 'doc-003.trd'), join(repo, 'examples', 'sample.trd')];
  const page = await open(server.url);
  await setOptions(page, {});
  await convert(page, [huge, ...after]);
  assert.deepEqual(await results(page), {
    converted: [{ path: 'doc-003.html', warning: null }, { path: 'sample.html', warning: null }],
    failed: [{ path: 'aborts.trd', message: 'Unexpected error!' }],
  });
  const zip = unzipSync((await download(page, '#download-all')).bytes);
  for (const path of after) {
    const name = basename(path).replace(/\.trd$/, '.html');
    assert.ok(Buffer.from(zip[name]).equals(execFileSync(trd2html, ['-o', '-', path])), name);
  }
  await closePage(page);
  rmSync(folder, { recursive: true });
});

test('the preview loads nothing a page or its template names elsewhere', async () => {
  const template = join(work, 'remote.htm');
  // Another loopback address: a request that did leave would stay on this machine.
  writeFileSync(template, '<html><head><link rel="stylesheet" href="http://127.0.0.2:9/style.css">' +
                          '</head><body><img src="http://127.0.0.2:9/logo.png"><!- farsi -></body></html>');
  const page = await open(server.url);
  await setOptions(page, { template });
  await convert(page, [join(repo, 'examples', 'sample.trd')]);
  const preview = await page.waitForFrame((frame) => frame.url().startsWith('blob:'));
  await preview.waitForFunction(() => document.readyState === 'complete');
  assert.equal(await preview.evaluate(() => document.images.length), 1);
  assert.deepEqual(page.requests.filter(({ url }) => url.startsWith('http://127.0.0.2')),
                   [{ url: 'http://127.0.0.2:9/style.css', blocked: true },
                    { url: 'http://127.0.0.2:9/logo.png', blocked: true }]);
  await closePage(page);
});

test('no page requested anything from another origin', () => {
  assert.ok(pages.length > 0);
  for (const { url, requests } of pages) {
    const origin = new URL(url).origin;
    const foreign = requests.filter(({ url: request, blocked }) => {
      if (blocked) return false; // stopped by the page's policy: it never left
      const { protocol, origin: from } = new URL(request);
      if (protocol === 'blob:' || protocol === 'data:') return false;
      return protocol === 'file:' ? !url.startsWith('file:') : from !== origin;
    });
    assert.deepEqual(foreign, [], url);
  }
});
