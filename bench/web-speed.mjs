// The page's speed against trd2html's, measured in one run on the same 16 MiB document:
//
//     bash web/build.sh && cmake --build --preset release --target trd2html make_bench_documents
//     node bench/web-speed.mjs [RUNS]
//
// trd2html converts to standard output (sent to /dev/null), timed from its start to its exit;
// the page converts in headless Chromium, timed by the page itself (its "parsetta-batch"
// measure) from the Convert button's click to the finished result: the document read into the
// worker, converted by the WebAssembly engine, and the page kept as a Blob. The best of RUNS
// (default 5) of each is taken, as the least disturbed by the other work of a shared machine;
// the median and the slowest run are printed beside it, to show how much the machine swayed.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, openSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { closePage, launchBrowser, openPage, releaseDir, servePage, setOptions } from '../web/test/browser.mjs';

const runs = Number(process.argv[2] ?? 5);
const work = mkdtempSync(join(tmpdir(), 'parsetta-web-speed-'));
const document = join(work, 'prose-16.trd');
const trd2html = join(releaseDir, 'src', 'cli', 'trd2html');

function run(program, args, options = {}) {
  const result = spawnSync(program, args, { stdio: ['ignore', 'ignore', 'inherit'], ...options });
  if (result.status !== 0) {
    throw new Error(`${program} failed`);
  }
}

run(join(releaseDir, 'bench', 'make_bench_documents'), ['document', '16', document]);
const mebibytes = statSync(document).size / 2 ** 20;

const best = (times) => Math.min(...times);
const median = (times) => {
  const sorted = [...times].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
// The best time and throughput, then the median and the slowest time.
const summary = (times) =>
  `${best(times).toFixed(3)} s  ${(mebibytes / best(times)).toFixed(0)} MiB/s` +
  `   (median ${median(times).toFixed(3)} s, slowest ${Math.max(...times).toFixed(3)} s)`;
const nativeTimes = [];
const devNull = openSync('/dev/null', 'w');
for (let i = 0; i < runs; ++i) {
  const start = process.hrtime.bigint();
  run(trd2html, ['-q', '-o', '-', document], { stdio: ['ignore', devNull, 'inherit'] });
  nativeTimes.push(Number(process.hrtime.bigint() - start) / 1e9);
}

const server = await servePage();
const browser = await launchBrowser();
const page = await openPage(browser, server.url);
await setOptions(page, {});
await (await page.$('#documents-input')).uploadFile(document);
const pageTimes = [];
for (let i = 0; i < runs; ++i) {
  await page.click('#convert');
  await page.waitForSelector('#results[aria-busy="false"]', { timeout: 120_000 });
  pageTimes.push(await page.evaluate(
    () => performance.getEntriesByName('parsetta-batch').at(-1).duration / 1000));
}
const converted = await page.$$eval('#converted li', (items) => items.length);
await closePage(page);
await browser.close();
await server.close();
rmSync(work, { recursive: true, force: true });
if (converted !== 1) {
  throw new Error('the page did not convert the document');
}

const nativeSpeed = mebibytes / best(nativeTimes);
const pageSpeed = mebibytes / best(pageTimes);
console.log(`document: ${mebibytes.toFixed(1)} MiB, best of ${runs}`);
console.log(`trd2html: ${summary(nativeTimes)}`);
console.log(`page:     ${summary(pageTimes)}`);
console.log(`page / trd2html: ${(pageSpeed / nativeSpeed).toFixed(2)}`);
