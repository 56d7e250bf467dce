// The results of a batch as trd2html gives them: in the order of its paths (folder by folder,
// names by the bytes of their UTF-8, whatever order the browser hands the files over in), the
// zip in that order too, with trd2html's report of the batch; and Preview on a row of a long
// batch brings its panel into view.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { unzipSync } from 'fflate';

import { closePage, convert, download, makeTestDocuments, openPage, repo, results, setOptions,
         testSession, trd2html } from './browser.mjs';

const session = testSession('parsetta-web-results-');

test('results are in trd2html\'s order of paths, from a folder and from files chosen in any order', async () => {
  // Orders that a browser's or a string's sort gets wrong: capitals before small letters, a
  // folder before a sibling whose name it begins ("a" before "a-b.trd", although "/" sorts after
  // "-"), and U+FF5A before U+1F600 (their UTF-16 units sort the other way round).
  const folder = join(session.work, 'order');
  mkdirSync(join(folder, 'a'), { recursive: true });
  const documents = ['B.trd', 'a/x.trd', 'نامه.trd', '😀.trd'];
  const failing = ['a-b.trd', 'a.trd', 'c.trd', 'ｚ.trd'];
  for (const name of documents) {
    copyFileSync(join(repo, 'examples', 'sample.trd'), join(folder, name));
  }
  for (const name of failing) {
    writeFileSync(join(folder, name), '');
  }
  // trd2html names each failure on its own line, in its order.
  const run = spawnSync(trd2html, ['-j', '1', '-q', '-d', join(session.work, 'pages'), 'order'], { cwd: session.work, encoding: 'utf8' });
  const trd2htmlFailures = [...run.stderr.matchAll(/^trd2html: (.*?): Input file is not Tovarel file!/gm)]
    .map(([, path]) => path);
  assert.deepEqual(trd2htmlFailures, ['order/a-b.trd', 'order/a.trd', 'order/c.trd', 'order/ｚ.trd']);
  const pages = ['order/B.html', 'order/a/x.html', 'order/نامه.html', 'order/😀.html'];

  const page = await openPage(session.browser, session.server.url);
  await setOptions(page, {});
  await convert(page, [folder], { folder: true });
  const listed = await results(page);
  assert.deepEqual(listed.failed.map(({ path }) => path), trd2htmlFailures);
  assert.deepEqual(listed.converted.map(({ path }) => path), pages);
  assert.deepEqual(Object.keys(unzipSync((await download(page, '#download-all')).bytes)),
                   [...pages, 'report.csv']);

  // Files chosen one by one have no folders: their names alone are in order.
  const chosen = ['😀.trd', 'نامه.trd', 'B.trd', 'ｚ.trd', 'a.trd'];
  await convert(page, chosen.map((name) => join(folder, name)));
  assert.deepEqual(await results(page), {
    converted: ['B.html', 'نامه.html', '😀.html'].map((path) => ({ path, warning: null })),
    failed: ['a.trd', 'ｚ.trd'].map((path) => ({ path, message: 'Input file is not Tovarel file!' })),
  });
  await closePage(page);
});

// The rows of an RFC 4180 text, each a list of its fields.
function csvRows(text) {
  const rows = [];
  let row = [];
  let field = '';
  for (let at = 0; at < text.length; at++) {
    if (text[at] === '"') {
      for (at++; at < text.length && !(text[at] === '"' && text[at + 1] !== '"'); at++) {
        field += text[at];
        at += text[at] === '"' ? 1 : 0;
      }
    } else if (text[at] === ',') {
      row.push(field);
      field = '';
    } else if (text.startsWith('\r\n', at)) {
      rows.push([...row, field]);
      [row, field] = [[], ''];
      at++;
    } else {
      field += text[at];
    }
  }
  assert.equal(row.length + field.length, 0, 'the report ends with CR LF');
  return rows;
}

test('a batch\'s zip holds trd2html\'s report of it as report.csv', async () => {
  // Documents of every folder, one cut short, and three failures: an empty file, one of bytes
  // that are no document, and one whose output an earlier one has.
  const folder = join(session.work, 'reported');
  execFileSync(makeTestDocuments, ['batch', '12', folder]);
  writeFileSync(join(folder, 'empty.trd'), '');
  writeFileSync(join(folder, 'hello.trd'), 'hello');
  for (const name of ['same.trd', 'same.TRD']) {
    copyFileSync(join(repo, 'examples', 'sample.trd'), join(folder, name));
  }
  spawnSync(trd2html, ['-j', '2', '-q', '-d', 'reported-pages', '--report', 'reported.csv',
                       'reported'], { cwd: session.work });
  const expected = readFileSync(join(session.work, 'reported.csv'), 'utf8');

  const page = await openPage(session.browser, session.server.url);
  await setOptions(page, {});
  await convert(page, [folder], { folder: true });
  const zip = unzipSync((await download(page, '#download-all')).bytes);
  assert.equal(Object.keys(zip).at(-1), 'report.csv');
  const actual = Buffer.from(zip['report.csv']).toString('utf8');
  // The same header and, the outputs named as the zip names them (in `output`, and in the detail
  // of a document whose output an earlier one has), the same rows.
  const [header, ...rows] = csvRows(expected);
  const asInZip = rows.map((row) =>
    row.map((field) => field.replace(/^reported-pages\//, 'reported/')));
  assert.deepEqual(csvRows(actual), [header, ...asInZip]);
  const column = (name) => asInZip.map((row) => row[header.indexOf(name)]);
  assert.ok(column('cut_short').includes('true'), 'one document is cut short');
  assert.deepEqual(column('detail').filter((detail) => detail !== ''),
                   ['empty file', 'reported/same.html is already the output of reported/same.TRD']);
  assert.deepEqual(column('outcome').filter((outcome) => outcome !== 'DONE'),
                   ['NOT_TOVAREL', 'NOT_TOVAREL', 'REPLACES_INPUT']);
  // Its bytes are trd2html's, quotes and line ends too.
  assert.equal(actual, expected.replaceAll(',reported-pages/', ',reported/'));
  await closePage(page);
});

test('Preview on a row of a long batch shows that page in a panel brought into view', async () => {
  const folder = join(session.work, 'long');
  execFileSync(makeTestDocuments, ['batch', '60', folder]);
  const page = await openPage(session.browser, session.server.url);
  await setOptions(page, {});
  await convert(page, [folder], { folder: true });
  assert.equal(await page.$eval('#preview-panel', (panel) => panel.hidden), true, 'a batch is not previewed unasked');
  const rows = await page.$$('#converted li');
  assert.equal(rows.length, 60);
  for (const row of [rows[0], rows[29], rows[59]]) {
    const path = await row.$eval('.path', (name) => name.textContent);
    const url = await row.$eval('a', (link) => link.href);
    await (await row.$('button')).click();
    const panel = await page.$eval('#preview-panel', (element) => {
      const { top, bottom } = element.getBoundingClientRect();
      return { hidden: element.hidden, top, bottom, height: innerHeight,
               name: element.querySelector('#preview-name').textContent,
               src: element.querySelector('#preview').src };
    });
    assert.deepEqual({ hidden: panel.hidden, name: panel.name, src: panel.src }, { hidden: false, name: path, src: url });
    assert.ok(panel.top >= 0 && panel.bottom <= panel.height,
              `${path}: the panel is at ${panel.top}..${panel.bottom} of a window ${panel.height} high`);
  }
  await closePage(page);
});
