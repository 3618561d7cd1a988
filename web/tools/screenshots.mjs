// Takes the README's pictures of the page: node web/tools/screenshots.mjs SITE FOLDER.
import path from 'node:path';
import { launchBrowser } from '../test/browser.mjs';
import { serveFolder } from './serve.mjs';

const [site, folder] = process.argv.slice(2);
const server = await serveFolder(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchBrowser();
const desktop = { width: 1024, height: 768 };
const phone = { width: 360, height: 740 };
// [file, address, viewport, what to show (the whole page, or the element of a selector), boxes to fill]
const shots = [
  ['web-desktop.png', '?view=battle&attackers=12&defenders=10', desktop, 'page', {}],
  ['web-phone.png', '?view=battle&attackers=12&defenders=10', phone, 'screen', {}],
  ['web-phone-roll.png', '?view=roll', phone, 'screen', {}],
  ['web-phone-luck.png', '?view=battle&attackers=12&defenders=10', phone, '#luck, #ends-chart', { 'Attackers left': '5' }],
  ['web-phone-table.png', '?view=table&attackers=1..12&defenders=1..12', phone, '#view-table', {}],
  ['web-de.png', '?view=battle&attackers=10&defenders=10&lang=de', desktop, 'page', {}],
  ['web-phone-de.png', '?view=battle&attackers=10&defenders=10&lang=de', phone, 'screen', {}],
];
for (const [file, address, viewport, what, fills] of shots) {
  const page = await browser.newPage();
  await page.setViewportSize(viewport);
  await page.goto(base + address);
  const view = new URLSearchParams(address).get('view');
  await page.waitForFunction((shown) => {
    const figures = document.getElementById(shown === 'table' ? 'table-figures' : 'figures');
    return document.getElementById('results').textContent !== '' &&
      (shown === 'roll' || !figures.classList.contains('blank') && !figures.classList.contains('stale'));
  }, view);
  for (const [label, text] of Object.entries(fills)) await page.getByLabel(label, { exact: true }).fill(text);
  if (Object.keys(fills).length > 0) {
    await page.waitForFunction(() => document.querySelector('#ends-chart rect.marked') !== null);
  }
  const target = path.join(folder, file);
  if (what.startsWith('#view-')) {
    await page.locator(what).screenshot({ path: target });
  } else if (what === 'page' || what === 'screen') {
    await page.screenshot({ path: target, fullPage: what === 'page' });
  } else {
    // The luck box and the chart under it, together.
    await page.evaluate(() => window.scrollTo(0, 0));
    const [from, to] = await Promise.all(what.split(', ').map((selector) => page.locator(selector).boundingBox()));
    await page.screenshot({ path: target, fullPage: true,
      clip: { x: 0, y: from.y - 8, width: viewport.width, height: to.y + to.height - from.y + 16 } });
  }
  await page.close();
}
// The Plan view's: an example region from its menu, once its plan is shown; the whole page, or
// the screen from the answer down.
const planShots = [
  ['web-plan.png', 'two-ways-in', desktop, 'page'],
  ['web-phone-plan.png', 'old-town', phone, '#plan-figures'],
];
for (const [file, example, viewport, what] of planShots) {
  const page = await browser.newPage();
  await page.setViewportSize(viewport);
  await page.goto(`${base}?view=plan`);
  await page.locator('#plan-example').selectOption(example);
  await page.waitForFunction(() => {
    const figures = document.getElementById('plan-figures');
    return figures.getAttribute('aria-busy') === 'false' && !figures.classList.contains('blank');
  });
  if (what !== 'page') await page.locator(what).evaluate((element) => element.scrollIntoView());
  await page.screenshot({ path: path.join(folder, file), fullPage: what === 'page' });
  await page.close();
}
// Playing the plan: the six-territory example played two steps (the advised roll's last
// result each time, or the advised move-in), the whole page or the phone's screen.
const playShots = [
  ['web-play.png', desktop, 'page'],
  ['web-phone-play.png', phone, 'screen'],
];
const positionShown = (page) => page.waitForFunction(() => !document.getElementById('play').hidden &&
  document.getElementById('play-figures').getAttribute('aria-busy') === 'false' &&
  document.getElementById('play-chance').textContent !== '');
for (const [file, viewport, what] of playShots) {
  const page = await browser.newPage();
  await page.setViewportSize(viewport);
  await page.goto(`${base}?view=plan`);
  await page.locator('#plan-example').selectOption('two-ways-in');
  await page.waitForFunction(() => {
    const figures = document.getElementById('plan-figures');
    return figures.getAttribute('aria-busy') === 'false' && !figures.classList.contains('blank');
  });
  await page.locator('#plan-play').click();
  await positionShown(page);
  for (let step = 0; step < 2; ++step) {
    const last = page.locator('#play-results button').last();
    if (await last.isVisible()) await last.click();
    else await page.locator('#play-move-in-button').click();
    await positionShown(page);
  }
  await page.evaluate(() => window.scrollTo(0, document.getElementById('play').getBoundingClientRect().top + window.scrollY - 8));
  await page.screenshot({ path: path.join(folder, file), fullPage: what === 'page' });
  await page.close();
}
// Holding the region: the six-territory example held with 6 reinforcements of yours against 4
// of theirs, the answer on the desktop (the phone's screen to look at, in /tmp's folder too).
for (const [file, viewport] of [['web-hold.png', desktop], ['web-phone-hold.png', phone]]) {
  const page = await browser.newPage();
  await page.setViewportSize(viewport);
  await page.goto(`${base}?view=plan&side=hold&their=4`);
  const held = () => page.waitForFunction(() => {
    const figures = document.getElementById('hold-figures');
    return figures.getAttribute('aria-busy') === 'false' && !figures.classList.contains('blank');
  });
  await held();
  await page.locator('#plan-example').selectOption('two-ways-in');
  await held();
  await page.locator('#plan-reinforcements').fill('6');
  await page.locator('#plan-run').click();
  await held();
  await page.evaluate(() => window.scrollTo(0, document.getElementById('plan-message').getBoundingClientRect().top + window.scrollY - 8));
  await page.screenshot({ path: path.join(folder, file) });
  await page.close();
}
await browser.closeAndClean();
server.close();
