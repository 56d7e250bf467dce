// The browser side of the page's tests: Debian's Chromium driven by puppeteer-core, the built page
// served from 127.0.0.1 or opened from file://, every request recorded, and the page's own
// controls used as a person would (file inputs, check boxes, the Convert button, downloads).
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

export const repo = resolve(fileURLToPath(new URL('../..', import.meta.url)));
export const pageDir = process.env.PARSETTA_PAGE_DIR ?? join(repo, 'build', 'wasm', 'page');
export const releaseDir = process.env.PARSETTA_RELEASE_DIR ?? join(repo, 'build', 'release');
// The converter that the page's results are compared with, and the test documents' maker.
export const trd2html = join(releaseDir, 'src', 'cli', 'trd2html');
export const makeTestDocuments = join(releaseDir, 'web', 'make_web_test_documents');

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.txt': 'text/plain; charset=utf-8',
};

// A static server for the page's folder on a free port of 127.0.0.1.
export async function servePage() {
  const server = createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
    const file = join(pageDir, decodeURIComponent(name));
    if (!file.startsWith(pageDir) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': contentTypes[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  };
}

// What the tests of one file share: a folder of their own (`work`), the page's server and the
// browser, made before the file's first test and gone after its last. `prepare(session)` then
// makes the file's own things, in the same hook: Node.js 20 does not wait for one hook of the
// file's top level before it starts the next.
export function testSession(prefix, prepare = () => {}) {
  const session = {};
  before(async () => {
    session.work = mkdtempSync(join(tmpdir(), prefix));
    session.server = await servePage();
    session.browser = await launchBrowser();
    await prepare(session);
  });
  after(async () => {
    await session.browser?.close();
    await session.server?.close();
    rmSync(session.work, { recursive: true, force: true });
  });
  return session;
}

export const fileUrl = () => pathToFileURL(join(pageDir, 'index.html')).href;

export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'parsetta-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.PARSETTA_CHROMIUM ?? '/usr/bin/chromium',
    args: [
      '--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`,
    ],
    defaultViewport: { width: 1100, height: 900 },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the page and records every request it or its frames make (`requests`: { url, blocked }),
// where `blocked` says that the page's Content-Security-Policy stopped it before it left.
// `bypassCsp` lets the test read a result back through its Blob URL (`resultDigest`), which the
// page's own policy forbids.
export async function openPage(browser, url, { language, bypassCsp = false } = {}) {
  const page = await browser.newPage();
  await page.setBypassCSP(bypassCsp);
  page.requests = [];
  page.dialogs = [];
  page.consoleLines = [];
  const network = await page.createCDPSession();
  const byId = new Map();
  network.on('Network.requestWillBeSent', ({ requestId, request }) => {
    const entry = { url: request.url, blocked: false };
    byId.set(requestId, entry);
    page.requests.push(entry);
  });
  network.on('Network.loadingFailed', ({ requestId, blockedReason }) => {
    if (blockedReason === 'csp' && byId.has(requestId)) {
      byId.get(requestId).blocked = true;
    }
  });
  await network.send('Network.enable');
  page.on('dialog', async (dialog) => {
    page.dialogs.push(dialog.message());
    await dialog.dismiss();
  });
  page.on('console', (message) => page.consoleLines.push(message.text()));
  if (language) {
    await page.evaluateOnNewDocument((tag) => {
      Object.defineProperty(navigator, 'language', { get: () => tag });
      Object.defineProperty(navigator, 'languages', { get: () => [tag] });
    }, language);
  }
  page.downloadDir = mkdtempSync(join(tmpdir(), 'parsetta-downloads-'));
  const session = await page.createCDPSession();
  page.downloads = session;
  await session.send('Browser.setDownloadBehavior', {
    behavior: 'allow', downloadPath: page.downloadDir, eventsEnabled: true,
  });
  await page.goto(url, { waitUntil: 'load' });
  return page;
}

// The options of the page; unnamed ones keep the page's defaults.
export async function setOptions(page, { numbers = true, farsiYeh = false, fontSizes = false,
                                         text = false, escape = false, template = null,
                                         office = null, digits = 'arabic',
                                         plainEncoding = '' } = {}) {
  await page.click(`input[name="format"][value="${office ?? (text ? 'text' : 'html')}"]`);
  await page.select('#digits', digits);
  await page.select('#plain-encoding', plainEncoding);
  for (const [id, checked] of [['numbers', numbers], ['farsi-yeh', farsiYeh],
                               ['ignore-font-size', !fontSizes], ['escape', escape]]) {
    await page.$eval(`#${id}`, (box, value) => { box.checked = value; }, checked);
  }
  if (template) {
    await (await page.$('#template-input')).uploadFile(template);
  } else if (!text && !office) {
    await page.click('input[name="template"][value="built-in"]');
  }
}

// Chooses documents (files, or a folder with `folder`) and converts them; resolves when the
// batch, and its zip when there is one, is done.
// With no paths, converts what was chosen before (dropped, for example).
export async function convert(page, paths, { folder = false } = {}) {
  if (paths.length > 0) {
    await (await page.$(folder ? '#folder-input' : '#documents-input')).uploadFile(...paths);
  }
  await page.click('#convert');
  await page.waitForSelector('#results[aria-busy="false"]', { timeout: 120_000 });
}

// Drops files and folders on the page's drop zone, as a file manager would.
export async function drop(page, paths) {
  const zone = await (await page.$('#drop-zone')).boundingBox();
  const [x, y] = [zone.x + zone.width / 2, zone.y + zone.height / 2];
  const data = { items: [], files: paths, dragOperationsMask: 1 };
  const session = await page.createCDPSession();
  await page.mouse.move(x, y);
  for (const type of ['dragEnter', 'dragOver', 'drop']) {
    await session.send('Input.dispatchDragEvent', { type, x, y, data });
  }
  await session.detach();
  await page.waitForFunction(() => !/^No document/.test(document.querySelector('#chosen').textContent));
}

// Clicks a download link and returns the downloaded bytes and the name the page gave them.
export async function download(page, selector) {
  const begun = new Promise((done) => page.downloads.once('Browser.downloadWillBegin', done));
  const finished = new Promise((done, fail) => {
    const listener = (event) => {
      if (event.state === 'completed' || event.state === 'canceled') {
        page.downloads.off('Browser.downloadProgress', listener);
        (event.state === 'completed' ? done : fail)(event);
      }
    };
    page.downloads.on('Browser.downloadProgress', listener);
  });
  await page.click(selector);
  const { suggestedFilename } = await begun;
  await finished;
  const file = join(page.downloadDir, suggestedFilename);
  const bytes = readFileSync(file);
  rmSync(file);
  return { name: suggestedFilename, bytes };
}

// The size and SHA-256 of the file a download link gives, read in the page: a download of
// a hundred mebibytes through the browser's download machinery takes minutes here.
export function resultDigest(page, selector) {
  return page.$eval(selector, async (link) => {
    const bytes = await (await fetch(link.href)).arrayBuffer();
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    return { size: bytes.byteLength, sha256: [...digest].map((b) => b.toString(16).padStart(2, '0')).join('') };
  });
}

// What the results list shows: the converted pages and the failures, by path.
export function results(page) {
  return page.evaluate(() => ({
    converted: [...document.querySelectorAll('#converted li')].map((li) => ({
      path: li.querySelector('.path').textContent,
      warning: li.querySelector('.message')?.textContent ?? null,
    })),
    failed: [...document.querySelectorAll('#failures li')].map((li) => ({
      path: li.querySelector('.path').textContent,
      message: li.querySelector('.message').textContent,
    })),
  }));
}

export async function closePage(page) {
  await page.close();
  rmSync(page.downloadDir, { recursive: true, force: true });
}

export const listFiles = (dir, prefix = '') =>
  readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory()
      ? listFiles(join(dir, entry.name), `${prefix}${entry.name}/`)
      : [`${prefix}${entry.name}`]);
