// The page in Persian as a Persian reader sees it: the engine's status texts translated with the
// exact English status kept beside, counts in Persian digits, and every text of the other
// direction (a Latin name, an extension, the template's marker, an English status) isolated, so
// that bidi neither reorders nor mirrors it. The order of characters is checked where the browser
// lays them out, not only in the DOM.
import assert from 'node:assert/strict';
import { copyFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { closePage, convert, openPage, repo, setOptions, testSession } from './browser.mjs';

let documents;
let noMarker;
const session = testSession('parsetta-web-language-', ({ work }) => {
  const folder = join(work, 'mixed');
  mkdirSync(folder);
  for (const name of ['نامه.trd', 'letter.trd']) {
    copyFileSync(join(repo, 'examples', 'sample.trd'), join(folder, name));
  }
  writeFileSync(join(folder, 'خالی.trd'), '');
  writeFileSync(join(folder, 'notes.trd'), 'plain words, no Tovarel header\n');
  documents = ['letter.trd', 'notes.trd', 'نامه.trd', 'خالی.trd'].map((name) => join(folder, name));
  noMarker = join(work, 'no-marker.htm');
  writeFileSync(noMarker, '<html><body>no place for the text</body></html>');
});

// What the page shows of `selector`: each element's text, its translation and exact status (for
// a failure), and whether the browser lays its characters out left to right in their order.
function shown(page, selector) {
  return page.$$eval(selector, (elements) => elements.map((element) => {
    const texts = [];
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
      texts.push(walker.currentNode);
    }
    const range = document.createRange();
    const lefts = texts.flatMap((node) => Array.from({ length: node.data.length }, (_, index) => index).flatMap((index) => {
      if (/\s/.test(node.data[index])) {
        return [];
      }
      range.setStart(node, index);
      range.setEnd(node, index + 1);
      return [range.getBoundingClientRect().left];
    }));
    return {
      text: element.textContent,
      direction: element.getAttribute('dir'),
      language: element.getAttribute('lang'),
      leftToRight: lefts.every((left, index) => index === 0 || left > lefts[index - 1]),
    };
  }));
}

// Text nodes whose letters belong to the other direction and that no <bdi> or element with a
// direction of its own holds.
function unisolated(page, otherLetters) {
  return page.evaluate((pattern) => {
    const letters = new RegExp(pattern);
    const found = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    while (walker.nextNode()) {
      const node = walker.currentNode;
      if (letters.test(node.data) && !node.parentElement.closest('script, bdi, [dir]')) {
        found.push(node.data);
      }
    }
    return found;
  }, otherLetters.source);
}

describe('the page in Persian', () => {
  let page;
  before(async () => {
    page = await openPage(session.browser, session.server.url, { language: 'fa-IR' });
    await setOptions(page, {});
    await convert(page, documents);
  });
  after(async () => { await closePage(page); });

  test('a status is translated, with the engine\'s own status kept beside it, left to right', async () => {
    const notTovarel = { translation: 'پرونده‌ی ورودی سند تاورل نیست!', status: 'Input file is not Tovarel file!' };
    const failures = await page.$$eval('#failures li', (rows) => rows.map((row) => ({
      path: row.querySelector('.path').textContent,
      translation: row.querySelector('.translation').textContent,
      status: row.querySelector('.status').textContent,
    })));
    assert.deepEqual(failures, [{ path: 'notes.trd', ...notTovarel }, { path: 'خالی.trd', ...notTovarel }]);
    for (const status of await shown(page, '#failures .status')) {
      assert.deepEqual(status, { text: notTovarel.status, direction: 'ltr', language: 'en', leftToRight: true });
    }
  });

  test('counts are in Persian digits', async () => {
    assert.equal(await page.$eval('#chosen', (element) => element.textContent), '۴ سند برگزیده شد.');
    assert.equal(await page.$eval('#progress-text', (element) => element.textContent), '۲ تبدیل شد، ۲ ناموفق');
  });

  test('the page\'s title and the preview\'s are in Persian', async () => {
    assert.deepEqual(await page.evaluate(() => [document.title, document.querySelector('#preview').title]),
                     ['پارستا: سندهای تاورل به \u2066HTML\u2069', 'پیش‌نمایش']);
  });

  test('the marker is shown left to right, as it is typed', async () => {
    const [hint] = await shown(page, '[data-i18n="templateHint"]');
    assert.equal(hint.text, 'یک پرونده‌ی HTML که نشانه‌ی <!- farsi -> را دارد، جایی که متن می‌آید.');
    const isolated = await shown(page, '[data-i18n="templateHint"] bdi');
    assert.deepEqual(isolated.map(({ text, direction, leftToRight }) => [text, direction, leftToRight]),
                     [['HTML', 'ltr', true], ['<!- farsi ->', 'ltr', true]]);

    await setOptions(page, { template: noMarker });
    await convert(page, documents.slice(2, 3));
    const [translation] = await shown(page, '#failures .translation bdi');
    assert.deepEqual(translation, { text: '<!- farsi ->', direction: 'ltr', language: null, leftToRight: true });
    const [status] = await shown(page, '#failures .status');
    assert.equal(status.text, 'HTM-file has no <!- farsi -> marker!');
    assert.ok(status.leftToRight);
  });

  test('every text of the other direction is isolated, in Persian and in English', async () => {
    assert.deepEqual(await unisolated(page, /[A-Za-z]/), []);
    await page.select('#language', 'en');
    try {
      assert.deepEqual(await unisolated(page, /[\u0600-\u06ff]/), []);
      // In English the status is the message itself, as the engine gives it.
      assert.deepEqual(await page.$$eval('#failures .message', (messages) => messages.map((m) => m.textContent)),
                       ['HTM-file has no <!- farsi -> marker!']);
    } finally {
      await page.evaluate(() => localStorage.removeItem('parsetta-language'));
    }
  });
});

test('every status the engine gives has a Persian translation', async () => {
  const page = await openPage(session.browser, session.server.url);
  // The worker's own source, asked for the status line of each outcome from the first failure
  // to the last (`unexpected`).
  const statuses = await page.evaluate(async () => {
    const source = `${ParsettaWorkerSource}
      self.onmessage = async () => {
        const { module, unexpected } = await engine;
        self.postMessage(Array.from({ length: unexpected }, (_, index) => statusLine(module, index + 1)));
      };`;
    const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
    const lines = await new Promise((resolve) => {
      worker.onmessage = ({ data }) => resolve(data);
      worker.postMessage({});
    });
    worker.terminate();
    return lines;
  });
  assert.ok(statuses.includes('Input file is not Tovarel file!') && statuses.includes('Unexpected error!'), statuses);
  const translations = await page.evaluate(() => ParsettaStrings.fa.statuses);
  assert.deepEqual(statuses.filter((line) => !(line in translations)), []);
  assert.deepEqual(Object.keys(translations).filter((line) => !statuses.includes(line)), [],
                   'a translation of a status the engine does not give');
  await closePage(page);
});
