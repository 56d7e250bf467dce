// Takes docs/web.png and docs/web-fa.png: the page opened from file:// in headless Chromium, with
// the sample document converted (Farsi YEH, font sizes kept) and shown in the preview; in
// English, and in Persian beside an empty document, whose failure shows a translated status.
//   node web/tools/screenshot.mjs        (after web/build.sh)
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { closePage, convert, fileUrl, launchBrowser, openPage, repo, setOptions } from '../test/browser.mjs';

const work = mkdtempSync(join(tmpdir(), 'parsetta-screenshot-'));
const empty = join(work, 'خالی.trd');
writeFileSync(empty, '');
const browser = await launchBrowser();
for (const [language, name, extra] of [['en', 'web.png', []], ['fa', 'web-fa.png', [empty]]]) {
  const page = await openPage(browser, fileUrl(), { language });
  // Taller than the page: a frame out of the window is not painted.
  await page.setViewport({ width: 1100, height: 2000 });
  await setOptions(page, { farsiYeh: true, fontSizes: true });
  await convert(page, [join(repo, 'examples', 'sample.trd'), ...extra]);
  const preview = await page.waitForFrame((frame) => frame.url().startsWith('blob:'));
  await preview.waitForFunction(() => document.readyState === 'complete' && document.fonts.status === 'loaded');
  // The window's top, as tall as the page; a shot beyond the window shifts a right-to-left page.
  const height = await page.evaluate(() => document.body.scrollHeight);
  await page.screenshot({ path: join(repo, 'docs', name), clip: { x: 0, y: 0, width: 1100, height },
                          captureBeyondViewport: false });
  await closePage(page);
  console.log(`Wrote docs/${name}`);
}
await browser.close();
rmSync(work, { recursive: true, force: true });
