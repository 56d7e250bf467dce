// Takes docs/web.png: the page opened from file:// in headless Chromium, with the sample document
// converted (Farsi YEH, font sizes kept) and shown in the preview.
//   node web/tools/screenshot.mjs        (after web/build.sh)
import { join } from 'node:path';

import { closePage, convert, fileUrl, launchBrowser, openPage, repo, setOptions } from '../test/browser.mjs';

const browser = await launchBrowser();
const page = await openPage(browser, fileUrl(), { language: 'en' });
await page.setViewport({ width: 1100, height: 1000 });
await setOptions(page, { farsiYeh: true, fontSizes: true });
await convert(page, [join(repo, 'examples', 'sample.trd')]);
const preview = await page.waitForFrame((frame) => frame.url().startsWith('blob:'));
await preview.waitForFunction(() => document.readyState === 'complete' && document.fonts.status === 'loaded');
await page.screenshot({ path: join(repo, 'docs', 'web.png'), fullPage: true });
await closePage(page);
await browser.close();
console.log('Wrote docs/web.png');
