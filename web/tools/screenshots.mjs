// Takes the README's pictures of the page: node web/tools/screenshots.mjs SITE FOLDER.
import path from 'node:path';
import { launchBrowser } from '../test/browser.mjs';
import { serveFolder } from './serve.mjs';

const [site, folder] = process.argv.slice(2);
const server = await serveFolder(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchBrowser();
const shots = [
  ['web-desktop.png', '?view=battle&attackers=12&defenders=10', { width: 1024, height: 768 }, true],
  ['web-phone.png', '?view=battle&attackers=12&defenders=10', { width: 360, height: 740 }, false],
  ['web-phone-roll.png', '?view=roll', { width: 360, height: 740 }, false],
];
for (const [file, address, viewport, fullPage] of shots) {
  const page = await browser.newPage();
  await page.setViewportSize(viewport);
  await page.goto(base + address);
  await page.waitForFunction(() => document.getElementById('results').textContent !== '' &&
    (new URLSearchParams(location.search).get('view') === 'roll' ||
      !document.getElementById('figures').classList.contains('blank')));
  await page.screenshot({ path: path.join(folder, file), fullPage });
  await page.close();
}
await browser.closeAndClean();
server.close();
