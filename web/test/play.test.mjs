// Play the plan in Debian's chromium, headless: the first example played to its end by its
// buttons, the chance from a position against the native program's plan of the same position,
// Undo, Restart, the address that resumes a turn and refuses one that does not replay, the
// keyboard alone, the chance worked out in the worker with progress and Cancel, and the panel
// at phone width with its accessible names and targets of 44 pixels.
// QUARN_WEB_SITE: the built site (scripts/web.sh build); QUARN_ODDS_CLI: the native program.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { answerHold, holdAnswers, watchConsole } from './page-watch.mjs';
import { serveFolder } from '../tools/serve.mjs';

const site = process.env.QUARN_WEB_SITE ?? 'build/web/site';
const nativeProgram = process.env.QUARN_ODDS_CLI ?? 'build/release/app/quarn-odds-cli';
const axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const limit = { timeout: 180000 };

// A chance as the page shows it: two decimals, never a false 0.00 % or 100.00 %.
function formatChance(chance) {
  const text = (100 * chance).toFixed(2);
  if (chance > 0 && text === '0.00') return '< 0.01 %';
  if (chance < 1 && text === '100.00') return '> 99.99 %';
  return `${text} %`;
}

function nativePlan(args) {
  const run = spawnSync(nativeProgram, ['plan', ...args, '--json'], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return JSON.parse(run.stdout);
}

let server;
let browser;
let base;
let folder;
const consoleProblems = [];

before(async () => {
  server = await serveFolder(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launchBrowser();
  await browser.addInitScript(answerHold);
  folder = await mkdtemp(path.join(os.tmpdir(), 'quarn-odds-play-'));
});
after(async () => {
  await browser?.closeAndClean();
  server?.close();
  if (folder) await rm(folder, { recursive: true, force: true });
});

async function open(address = '?view=plan', viewport = { width: 1024, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewportSize(viewport);
  watchConsole(page, consoleProblems);
  await page.goto(base + address);
  return page;
}

// Waits for the plan of the table as it stands and returns the chance shown.
async function planShown(page) {
  await page.waitForFunction(() => {
    const figures = document.getElementById('plan-figures');
    return figures.getAttribute('aria-busy') === 'false' && !figures.classList.contains('blank') &&
      figures.offsetParent !== null;
  }, null, { timeout: 120000 });
  return page.locator('#plan-chance').textContent();
}

// Waits for the position of the turn with its chance worked out; returns what the panel shows.
async function position(page) {
  await page.waitForFunction(() => !document.getElementById('play').hidden &&
    document.getElementById('play-figures').getAttribute('aria-busy') === 'false' &&
    document.getElementById('play-chance').textContent !== '', null, { timeout: 120000 });
  return page.evaluate(() => ({
    chance: document.getElementById('play-chance').textContent,
    moved: document.getElementById('play-moved-line').hidden ? null : document.getElementById('play-moved').textContent,
    roll: document.getElementById('play-next').hidden ? null : document.getElementById('play-roll-sentence').textContent,
    results: [...document.querySelectorAll('#play-results button')].map((b) => b.getAttribute('aria-label')),
    moveIns: [...document.querySelectorAll('#play-move-in-choices input')].map((i) => ({ troops: Number(i.value), checked: i.checked })),
    history: [...document.querySelectorAll('#play-history li')].map((li) => li.firstChild.textContent),
    outcome: document.getElementById('play-outcome').hidden ? null : document.getElementById('play-outcome').textContent,
    play: new URL(location.href).searchParams.get('play'),
  }));
}

// Opens an example's plan (the first one's unless named) and plays it; returns the page and
// the first position.
async function startPlaying(address = '?view=plan', viewport = undefined, example = undefined) {
  const page = await open(address, viewport);
  await planShown(page);
  if (example) {
    await page.locator('#plan-example').selectOption(example);
    await planShown(page);
  }
  await page.locator('#plan-play').click();
  return { page, shown: await position(page) };
}

// One step the way a player takes it: the last result (theirs lose the most), or the move-in
// chosen.
async function playOn(page, shown) {
  if (shown.roll !== null) await page.getByRole('button', { name: shown.results.at(-1), exact: true }).click();
  else await page.getByRole('button', { name: 'Move in', exact: true }).click();
  return position(page);
}

test('the first example is played to its end by its buttons, each step in its words', limit, async () => {
  const native = nativePlan(['--example', 'chain-of-three']);
  const { page, shown: start } = await startPlaying();
  assert.equal(start.chance, formatChance(native.winProbability));
  assert.equal(start.roll, 'North attacks Gate: 3 dice against 2');
  assert.deepEqual(start.results, ['You lose 2', 'Each loses 1', 'They lose 2']);
  assert.deepEqual(start.history, []);
  assert.equal(start.moved, null);
  // Each result button shows its chance, the battle library's (3 dice against 2: 2275/7776 and
  // 2890/7776 and 2611/7776).
  assert.deepEqual(await page.locator('#play-results .result-chance').allTextContents(),
    ['29.26 %', '33.58 %', '37.17 %']);
  let shown = start;
  const seen = { oneTroop: false, moveIn: false };
  for (let steps = 0; shown.outcome === null; ++steps) {
    assert.ok(steps < 20, 'the turn ends');
    if (shown.roll !== null && shown.results.length === 2) {
      assert.deepEqual(shown.results, ['You lose 1', 'They lose 1']);
      seen.oneTroop = true;
    }
    if (shown.roll === null) {
      // The advised number is chosen, and each choice shows its chance.
      assert.equal(shown.moveIns.filter((choice) => choice.checked).length, 1);
      const labels = await page.locator('#play-move-in-choices label').evaluateAll((all) =>
        all.map((label) => [...label.querySelectorAll('span')].map((span) => span.textContent)));
      for (const label of labels) assert.match(label.join('|'), /^Move in \d+ troops?\|(advised\|)?([<>] )?\d+\.\d\d %$/);
      seen.moveIn = true;
    }
    const next = await playOn(page, shown);
    assert.equal(next.history.length, shown.history.length + 1);
    assert.match(next.moved, /^(up|down|unchanged)/);
    shown = next;
  }
  assert.deepEqual(seen, { oneTroop: true, moveIn: true });
  assert.equal(shown.outcome, 'Every territory is taken.');
  assert.equal(shown.chance, '100.00 %');
  assert.equal(shown.history[0], 'North attacks Gate: they lose 2');
  assert.match(shown.history.at(-1), /^Crown takes Marsh and moves in \d+$/);
  assert.equal(await page.getByRole('group', { name: 'Next roll' }).count(), 0);
  await page.close();
});

test('the chance from a position is the native plan of that position, planned again from here', limit, async () => {
  const { page, shown: start } = await startPlaying();
  // Gate taken and moved into: the position's own region, saved and planned natively.
  let shown = start;
  while (shown.roll !== null) shown = await playOn(page, shown);
  shown = await playOn(page, shown);
  const chance = shown.chance;
  await page.getByRole('button', { name: 'Plan again from here' }).click();
  assert.equal(await planShown(page), chance);
  assert.equal(new URL(page.url()).searchParams.get('play'), null);
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Save plan file' }).click(),
  ]);
  const saved = path.join(folder, 'position.json');
  await download.saveAs(saved);
  const json = nativePlan([saved]);
  assert.equal(chance, formatChance(json.winProbability));
  assert.deepEqual(json.plan.map((step) => step.territory), ['Crown', 'Marsh']);
  await page.close();
});

test('Undo and Restart go back, and the address resumes the turn or refuses a text that does not replay', limit, async () => {
  const { page, shown: start } = await startPlaying();
  const first = await playOn(page, start);
  const second = await playOn(page, first);
  // A reload resumes the position, its steps, its chance and how it moved.
  const again = await open(page.url().slice(base.length));
  assert.deepEqual(await position(again), second);
  await again.getByRole('button', { name: 'Undo' }).click();
  assert.deepEqual(await position(again), first);
  // Any number of steps at once: back to the position after the first from the list.
  const third = await playOn(again, await playOn(again, first));
  assert.equal(third.history.length, 3);
  await again.getByRole('button', { name: 'Back to after step 1', exact: true }).click();
  assert.deepEqual(await position(again), first);
  await again.getByRole('button', { name: 'Restart' }).click();
  assert.deepEqual(await position(again), start);
  assert.equal(await again.getByRole('button', { name: 'Undo' }).isDisabled(), true);
  await again.getByRole('button', { name: 'Back to the plan' }).click();
  await planShown(again);
  assert.equal(new URL(again.url()).searchParams.get('play'), null);
  await again.close();

  // A text that does not read, and one played on another region: the library's sentence, and
  // the plan shown.
  const plan = new URL(page.url()).searchParams.get('plan');
  const cases = [
    [`?view=plan&plan=${plan}&play=nonsense`, 'The turn played cannot be read: "nonsense" is not a step of a turn.'],
    [`?view=plan&plan=${plan}&play=00000000`,
      'The turn played belongs to another region, or the region has changed since it was played.'],
  ];
  for (const [address, sentence] of cases) {
    const refused = await open(address);
    await planShown(refused);
    assert.equal(await refused.locator('#play-refused').textContent(), sentence, address);
    assert.equal(await refused.locator('#play').isHidden(), true);
    assert.equal(new URL(refused.url()).searchParams.get('play'), null);
    await refused.close();
  }
  await page.close();
});

test('a turn is played to its end and undone with the keyboard alone', limit, async () => {
  const page = await open();
  await planShown(page);
  await page.getByRole('button', { name: 'Play the plan' }).focus();
  await page.keyboard.press('Enter');
  let shown = await position(page);
  const inPanel = () => page.evaluate(() => document.getElementById('play').contains(document.activeElement));
  for (let steps = 0; shown.outcome === null; ++steps) {
    assert.ok(steps < 40, 'the turn ends');
    assert.ok(await inPanel(), 'the focus is on the step to take');
    // Enter on the focused control: the first result of a roll, or the move-in chosen.
    await page.keyboard.press('Enter');
    const next = await position(page);
    assert.equal(next.history.length, shown.history.length + 1);
    shown = next;
  }
  assert.equal(await page.evaluate(() => document.activeElement.id), 'play-undo');
  await page.keyboard.press('Enter');
  assert.equal((await position(page)).history.length, shown.history.length - 1);
  await page.close();
});

test('the chance from a position is worked out in the worker with its progress, and Cancel leaves the turn playable', limit, async () => {
  const { page, shown: start } = await startPlaying();
  // The answer is held back, so that the work is still under way however fast the machine is.
  await holdAnswers(page, ['play-position']);
  await page.getByRole('button', { name: start.results.at(-1), exact: true }).click();
  await page.waitForFunction(() => window.lastQuestion?.kind === 'play-position' &&
    !document.getElementById('play-progress').hidden);
  assert.equal(await page.locator('#play-figures').getAttribute('aria-busy'), 'true');
  await page.getByRole('button', { name: 'Cancel' }).click();
  await holdAnswers(page, []);
  assert.match(await page.locator('#play-message').textContent(), /^Cancelled: /);
  assert.equal(await page.locator('#play-chance').textContent(), '');
  assert.equal(await page.locator('#play-history li').count(), 1);
  // The next step is still there to play, and its chance is worked out again.
  assert.equal(await page.locator('#play-results button').first().isEnabled(), true);
  await page.locator('#play-results button').last().click();
  const shown = await position(page);
  assert.equal(shown.history.length, 2);
  await page.close();
});

for (const lang of ['en', 'de']) test(`the turn fits a phone 360 pixels wide with targets of 44 pixels and named controls, in ${lang}`, limit, async () => {
  // An example with several rolls to choose from at the start.
  const { page, shown: start } = await startPlaying(`?view=plan&lang=${lang}`, { width: 360, height: 740 }, 'two-ways-in');
  const check = async (what) => {
    const widest = await page.evaluate(() => Math.max(document.documentElement.scrollWidth,
      ...[...document.querySelectorAll('body *')].filter((e) => !e.closest('.visually-hidden'))
        .map((e) => e.getBoundingClientRect().right)));
    assert.ok(widest <= 360, `${what}: something reaches ${widest} pixels`);
    const small = await page.evaluate(() => [...document.querySelectorAll('#play button, #play select, #play input')]
      .filter((control) => control.offsetParent !== null)
      .map((control) => [control, (control.closest('label') ?? control).getBoundingClientRect()])
      .filter(([, box]) => box.width < 44 || box.height < 44)
      .map(([control, box]) => `${control.id || control.textContent} ${box.width}x${box.height}`));
    assert.deepEqual(small, [], what);
    await page.addScriptTag({ content: axeSource });
    const { violations } = await page.evaluate(() => window.axe.run());
    assert.deepEqual(violations.filter((v) => v.impact === 'serious' || v.impact === 'critical').map((v) => v.id), [], what);
  };
  assert.equal(await page.locator('#play-roll').isVisible(), true);
  await check('a roll');
  if (lang === 'en') {
    assert.equal(await page.getByRole('status', { name: 'Chance from here' }).textContent(), start.chance);
    assert.equal(await page.getByRole('group', { name: 'Next roll' }).getByRole('button', { name: start.results[0], exact: true }).count(), 1);
    let shown = start;
    while (shown.roll !== null) shown = await playOn(page, shown);
    assert.ok(await page.getByRole('group', { name: 'Troops to move in' }).getByRole('radio').count() > 1);
    assert.equal(await page.getByRole('button', { name: 'Undo' }).isEnabled(), true);
    await check('a move-in');
  }
  await page.close();
});

test('no page wrote an error or a warning to the console', () => {
  assert.deepEqual(consoleProblems, []);
});
