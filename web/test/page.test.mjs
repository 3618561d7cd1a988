// The page in Debian's chromium, headless: its answers against the native quarn-odds-cli, the
// address, the phone layout, offline use, accessibility and a page that never stalls.
// QUARN_WEB_SITE: the built site (scripts/web.sh build); QUARN_ODDS_CLI: the native program.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { serveFolder } from '../tools/serve.mjs';

const site = process.env.QUARN_WEB_SITE ?? 'build/web/site';
const nativeProgram = process.env.QUARN_ODDS_CLI ?? 'build/release/app/quarn-odds-cli';
const axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// A chance as the whole-battle view shows it: two decimals, never a false 0.00 % or 100.00 %.
function formatChance(chance) {
  const text = (100 * chance).toFixed(2);
  if (chance > 0 && text === '0.00') return '< 0.01 %';
  if (chance < 1 && text === '100.00') return '> 99.99 %';
  return `${text} %`;
}

function native(args) {
  const run = spawnSync(nativeProgram, args, { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

// Every test ends within two minutes, passed or failed, even when the page never answers.
const limit = { timeout: 120000 };

let server;
let browser;
let base;
const consoleProblems = [];

before(async () => {
  server = await serveFolder(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launchBrowser();
});
after(async () => {
  await browser?.closeAndClean();
  server?.close();
});

async function open(address = '', viewport = { width: 1024, height: 800 }) {
  const page = await browser.newPage();
  await page.setViewportSize(viewport);
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') consoleProblems.push(message.text());
  });
  page.on('pageerror', (error) => consoleProblems.push(error.message));
  await page.goto(base + address);
  return page;
}

async function chanceShown(page) {
  await page.waitForFunction(() => {
    const figures = document.getElementById('figures');
    return !figures.classList.contains('blank') && !figures.classList.contains('stale');
  }, null, { timeout: 60000 });
  return page.locator('#chance').textContent();
}

test('the roll fields give the report of the native program', limit, async () => {
  const page = await open();
  await page.getByLabel('Attacker die 4, Use', { exact: true }).check();
  await page.getByLabel('Attacker die 4, High', { exact: true }).fill('8');
  await page.getByLabel('Defender die 3, Use', { exact: true }).check();
  await page.getByLabel('Defender die 1, Low', { exact: true }).fill('2');
  await page.getByLabel('Attacker amount added to the highest', { exact: true }).fill('1');
  await page.getByLabel('Defender amount added to the second highest', { exact: true }).fill('-0.5');
  await page.getByLabel('In battles, use 1 troop', { exact: true }).check();
  const expected = native(['roll', '--attacker', '1..6,1..6,1..6,1..8', '--defender', '2..6,1..6,1..6',
    '--attacker-add', '1,0', '--defender-add', '0,-0.5', '--troops', '1']);
  await page.waitForFunction((text) => document.getElementById('results').textContent === text, expected);
  await page.close();
});

test('the battle fields give the figures of the native program', limit, async () => {
  const page = await open('?view=battle');
  await page.getByLabel('Attacking troops', { exact: true }).fill('25');
  await page.getByLabel('Defending troops', { exact: true }).fill('18');
  const battle = JSON.parse(native(['battle', '--attackers', '25', '--defenders', '18', '--json']));
  await page.waitForFunction(() => document.getElementById('needed-attackers-head').textContent.endsWith(' 18'));
  assert.equal(await chanceShown(page), formatChance(battle.winProbability));
  assert.equal(await page.locator('#attacker-losses').textContent(),
    `${battle.expectedAttackerLosses.toFixed(2)} troops`);
  const rows = await page.locator('#needed tbody tr').allTextContents();
  const expectedRows = ['0.5', '0.75', '0.9', '0.95', '0.99'].map((chance) => {
    const attackers = JSON.parse(native(['needed', '--defenders', '18', '--chance', chance, '--json'])).attackers;
    const defenders = JSON.parse(native(['needed', '--attackers', '25', '--chance', chance, '--json'])).defenders;
    return `${100 * Number(chance)} %${attackers}${defenders}`;
  });
  assert.deepEqual(rows, expectedRows);
  await page.close();
});

test('an address opens its question answered and follows what is typed', limit, async () => {
  const address = '?view=battle&attackers=30&defenders=5,3,2&stop-at=2&attacker=1..6,1..8' +
    '&defender=1..6,1..6&attacker-add=0,0&defender-add=1,0&troops=2';
  const page = await open(address);
  assert.equal(await page.getByLabel('Attacking troops', { exact: true }).inputValue(), '30');
  assert.equal(await page.getByLabel('Defending troops', { exact: true }).inputValue(), '5,3,2');
  const chain = JSON.parse(native(['battle', '--attackers', '30', '--defenders', '5,3,2', '--stop-at', '2',
    '--attacker', '1..6,1..8', '--defender-add', '1,0', '--json']));
  assert.equal(await chanceShown(page), formatChance(chain.winProbability));
  assert.equal(await page.locator('#chance-caption').textContent(), 'Chance of conquering all 3 territories');
  await page.getByLabel('Defending troops', { exact: true }).fill('4, 4');
  await page.waitForFunction(() => new URLSearchParams(location.search).get('defenders') === '4, 4');
  const params = new URLSearchParams(new URL(page.url()).search);
  assert.equal(params.get('attacker'), '1..6,1..8');
  assert.equal(params.get('stop-at'), '2');
  assert.equal(params.get('view'), 'battle');
  // The one-roll view holds the same dice.
  await page.getByRole('tab', { name: 'One roll' }).click();
  assert.equal(await page.getByLabel('Attacker die 2, High', { exact: true }).inputValue(), '8');
  assert.equal(await page.getByLabel('Attacker die 3, Use', { exact: true }).isChecked(), false);
  assert.equal(new URLSearchParams(new URL(page.url()).search).get('view'), 'roll');
  await page.close();
});

test('dice written in notation in the address fill the boxes', limit, async () => {
  const page = await open('?view=roll&attacker=4d8&defender=2x2..7&troops=1');
  const expected = native(['roll', '--attacker', '4d8', '--defender', '2x2..7', '--troops', '1']);
  await page.waitForFunction((text) => document.getElementById('results').textContent === text, expected);
  assert.equal(await page.getByLabel('Attacker die 4, Use', { exact: true }).isChecked(), true);
  assert.equal(await page.getByLabel('Attacker die 4, High', { exact: true }).inputValue(), '8');
  assert.equal(await page.getByLabel('Defender die 2, Low', { exact: true }).inputValue(), '2');
  assert.equal(await page.getByLabel('Defender die 3, Use', { exact: true }).isChecked(), false);
  const params = new URLSearchParams(new URL(page.url()).search);
  assert.equal(params.get('attacker'), '1..8,1..8,1..8,1..8');
  assert.equal(params.get('defender'), '2..7,2..7');
  await page.close();
});

test('bad input is named by its field and nothing typed is lost', limit, async () => {
  const page = await open('?view=battle');
  await page.getByLabel('Attacking troops', { exact: true }).fill('0');
  await page.waitForFunction(() => document.getElementById('attackers-message').textContent !== '');
  assert.equal(await page.locator('#attackers-message').textContent(),
    'The attacking troops must be from 1 to 10000, not 0.');
  assert.equal(await page.getByLabel('Attacking troops', { exact: true }).getAttribute('aria-invalid'), 'true');
  assert.equal(await page.getByLabel('Attacking troops', { exact: true }).inputValue(), '0');
  await page.getByLabel('Attacking troops', { exact: true }).fill('12');
  await chanceShown(page);
  assert.equal(await page.locator('#attackers-message').textContent(), '');
  await page.close();
});

for (const view of ['roll', 'battle']) {
  test(`the ${view} view fits a screen 360 pixels wide`, limit, async () => {
    const page = await open(`?view=${view}&defenders=5,3,2,1,1,1`, { width: 360, height: 740 });
    if (view === 'battle') await chanceShown(page);
    else await page.waitForFunction(() => document.getElementById('results').textContent !== '');
    const widest = await page.evaluate(() => Math.max(document.documentElement.scrollWidth,
      ...[...document.querySelectorAll('body *')].map((e) => e.getBoundingClientRect().right)));
    assert.ok(widest <= 360, `something reaches ${widest} pixels`);
    await page.close();
  });
}

test('the page answers offline after the first visit', limit, async () => {
  const page = await open('?view=roll');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await browser.setOffline(true);
  try {
    await page.goto(base + '?view=battle&attackers=7&defenders=3');
    const chance = JSON.parse(native(['battle', '--attackers', '7', '--defenders', '3', '--json'])).winProbability;
    assert.equal(await chanceShown(page), formatChance(chance));
  } finally {
    await browser.setOffline(false);
  }
  await page.close();
});

for (const scheme of ['light', 'dark']) {
  test(`axe finds no serious problem in the ${scheme} scheme`, limit, async () => {
    const page = await open('?view=battle');
    await page.emulateMedia({ colorScheme: scheme });
    await chanceShown(page);
    await page.addScriptTag({ content: axeSource });
    for (const tab of ['Whole battle', 'One roll']) {
      await page.getByRole('tab', { name: tab }).click();
      if (tab === 'One roll') await page.waitForFunction(() => document.getElementById('results').textContent !== '');
      const { violations } = await page.evaluate(() => window.axe.run());
      const serious = violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      assert.deepEqual(serious, [], `${tab}`);
    }
    await page.close();
  });
}

// The gaps between the frames the page draws from now until `done` resolves.
async function frameGaps(page, done) {
  await page.evaluate(() => {
    window.frameGaps = [];
    window.stopFrames = false;
    let last = performance.now();
    const tick = (now) => {
      window.frameGaps.push(now - last);
      last = now;
      if (!window.stopFrames) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await done();
  const gaps = await page.evaluate(() => { window.stopFrames = true; return window.frameGaps; });
  return gaps.slice(1);
}

test('the page keeps drawing while ten thousand against ten thousand is worked out', limit, async (t) => {
  const page = await open('?view=battle');
  await chanceShown(page);
  let chance;
  const start = Date.now();
  const gaps = await frameGaps(page, async () => {
    await page.getByLabel('Attacking troops', { exact: true }).fill('10000');
    await page.getByLabel('Defending troops', { exact: true }).fill('10000');
    await page.getByRole('button', { name: 'Calculate' }).click();
    await page.waitForFunction(() => new URLSearchParams(location.search).get('defenders') === '10000');
    await page.waitForFunction(() => document.getElementById('chance-caption').textContent !== '' &&
      document.querySelector('#needed thead th:nth-child(2)').textContent.endsWith(' 10000'));
    chance = await chanceShown(page);
  });
  const battle = JSON.parse(native(['battle', '--attackers', '10000', '--defenders', '10000', '--json']));
  assert.equal(chance, formatChance(battle.winProbability));
  assert.ok(gaps.length > 10);
  const longest = Math.max(...gaps);
  if (longest > 100) {
    // A machine too busy to draw an idle page in time says nothing about the page: the same
    // page, idle for as long, must keep its frames for the gap to count against the page.
    const idle = Math.max(...await frameGaps(page, () => page.waitForTimeout(Date.now() - start)));
    if (idle > 100) {
      t.skip(`this machine drops frames of an idle page (${idle.toFixed(0)} ms)`);
      await page.close();
      return;
    }
  }
  assert.ok(longest <= 100, `a frame took ${longest.toFixed(0)} ms`);
  await page.close();
});

test('Cancel stops long work and says so', limit, async () => {
  const page = await open('?view=battle&attackers=10000&defenders=10000');
  await page.waitForFunction(() => !document.getElementById('progress').hidden);
  await page.getByRole('button', { name: 'Cancel' }).click();
  assert.equal(await page.locator('#battle-message').textContent(),
    'Cancelled. Press Calculate to work the battle out.');
  assert.equal(await page.locator('#progress').isHidden(), true);
  await page.close();
});

test('no page wrote an error or a warning to the console', () => {
  assert.deepEqual(consoleProblems, []);
});
