import * as b from './browser.mjs';
const browser = await b.launchBrowser();
const s = await b.servePage();
const page = await b.openPage(browser, s.url);
page.on('console', m => { if (m.text().includes('TIMING')) console.log(m.text()); });
await b.setOptions(page, {});
await (await page.$('#documents-input')).uploadFile('/tmp/webprof.w5cg/prose16.trd');
for (let i = 0; i < 4; i++) {
  const t = Date.now();
  await page.click('#convert');
  await page.waitForSelector('#results[aria-busy="false"]', { timeout: 120_000 });
  console.log('total', Date.now() - t);
}
await browser.close(); await s.close();
