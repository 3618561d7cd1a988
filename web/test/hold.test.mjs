// Hold the region in the Plan view, in Debian's chromium, headless: the answer against the
// native program's hold (the chance, the sentence, both placements and the first attack drawn,
// the alternatives, the copy), the address that keeps the question, the refusals' sentences,
// and a screen 360 pixels wide.
// QUARN_WEB_SITE: the built site (scripts/web.sh build); QUARN_ODDS_CLI: the native program.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { answerHold, holdAnswers, watchConsole } from './page-watch.mjs';
import { serveFolder } from '../tools/serve.mjs';

const site = process.env.QUARN_WEB_SITE ?? 'build/web/site';
const nativeProgram = process.env.QUARN_ODDS_CLI ?? 'build/release/app/quarn-odds-cli';
const limit = { timeout: 180000 };
// The first example region (the page opens on it), on the command line.
const firstExample = ['--yours', 'North=12', '--theirs', 'Gate=3,Crown=4,Marsh=2',
  '--borders', 'North-Gate,Gate-Crown,Crown-Marsh'];

function formatChance(chance) {
  const text = (100 * chance).toFixed(2);
  if (chance > 0 && text === '0.00') return '< 0.01 %';
  if (chance < 1 && text === '100.00') return '> 99.99 %';
  return `${text} %`;
}

function nativeHold(args, json = true) {
  return spawnSync(nativeProgram, ['hold', ...args, ...(json ? ['--json'] : [])], { encoding: 'utf8' });
}

let server;
let browser;
let base;
const consoleProblems = [];

before(async () => {
  server = await serveFolder(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await launchBrowser();
  await browser.addInitScript(answerHold);
});
after(async () => {
  await browser?.closeAndClean();
  server?.close();
});

async function open(address, viewport = { width: 1024, height: 900 }) {
  const page = await browser.newPage();
  await page.setViewportSize(viewport);
  watchConsole(page, consoleProblems);
  await page.goto(base + address);
  return page;
}

// Waits for the hold answer to the table as it stands.
async function holdShown(page) {
  await page.waitForFunction(() => {
    const figures = document.getElementById('hold-figures');
    return figures.getAttribute('aria-busy') === 'false' && !figures.classList.contains('blank');
  }, null, { timeout: 120000 });
}

test('Hold the region gives the native program\'s answer, drawn, and the address keeps it', limit, async () => {
  const page = await open('?view=plan');
  await page.getByLabel('Question', { exact: true }).selectOption('hold');
  await holdShown(page); // the first example, once loaded
  await page.getByLabel('Reinforcements', { exact: true }).fill('4');
  await page.getByLabel('Their reinforcements', { exact: true }).fill('3');
  await page.getByLabel('Crown, Troops', { exact: true }).fill('6');
  await page.getByLabel('Crown, Neighbours', { exact: true }).fill('North, Marsh');
  await page.getByRole('button', { name: 'Plan', exact: true }).click();
  await holdShown(page);
  const args = ['--yours', 'North=12', '--theirs', 'Gate=3,Crown=6,Marsh=2',
    '--borders', 'North-Gate,Gate-Crown,Crown-Marsh,Crown-North', '--reinforcements', '4',
    '--their-reinforcements', '3'];
  const run = nativeHold(args);
  assert.equal(run.status, 0, run.stderr);
  const json = JSON.parse(run.stdout);
  const shown = () => page.evaluate(() => ({
    chance: document.getElementById('hold-chance').textContent,
    name: document.getElementById(document.getElementById('hold-chance').getAttribute('aria-labelledby')).textContent,
    sentence: document.getElementById('hold-sentence').textContent,
    alternatives: [...document.querySelectorAll('#hold-alternatives li')].map((li) => li.textContent),
    troops: Object.fromEntries([...document.querySelectorAll('#hold-drawing .territory')].map((g) =>
      [g.querySelector('.name').textContent, g.querySelector('.troops').textContent])),
    arrows: [...document.querySelectorAll('#hold-drawing .attack.next')].length,
  }));
  const expectedTroops = { North: 12, Gate: 3, Crown: 6, Marsh: 2 };
  for (const [name, added] of [...Object.entries(json.placement), ...Object.entries(json.theirPlacement)]) {
    if (added > 0) expectedTroops[name] = `${expectedTroops[name]} +${added}`;
  }
  const expected = {
    chance: formatChance(json.holdProbability),
    name: 'Chance of keeping every territory',
    // The command line's sentence with the window's two decimals.
    sentence: json.words.replace(/\d+(\.\d+)?%/, formatChance(json.holdProbability)),
    alternatives: json.alternatives.length,
    troops: Object.fromEntries(Object.entries(expectedTroops).map(([k, v]) => [k, String(v)])),
    arrows: json.firstAttack ? 1 : 0,
  };
  const first = await shown();
  assert.equal(first.alternatives.length, expected.alternatives);
  assert.deepEqual({ ...first, alternatives: first.alternatives.length }, expected);
  assert.ok(json.firstAttack && Object.values(json.placement).some((n) => n > 0));
  // Copy gives the library's text.
  await page.context().grantPermissions(['clipboard-read', 'clipboard-write']);
  await page.getByRole('button', { name: 'Copy as text' }).and(page.locator('#hold-copy')).click();
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied.split('\n')[2], `Chance of keeping the region          ${formatChance(json.holdProbability)}`);
  // The address keeps the question: a reload answers the same.
  const address = new URL(page.url());
  assert.equal(address.searchParams.get('side'), 'hold');
  assert.equal(address.searchParams.get('their'), '3');
  await page.reload();
  await holdShown(page);
  assert.deepEqual(await shown(), first);
  // Back to Take the region: the plan, and the address without the hold question.
  await page.getByLabel('Question', { exact: true }).selectOption('take');
  assert.equal(await page.locator('#plan-their-reinforcements').isVisible(), false);
  assert.equal(new URL(page.url()).searchParams.get('side'), null);
  await page.close();
});

test('a refusal shows the library\'s sentence by its box or under the form', limit, async () => {
  const page = await open('?view=plan&side=hold&their=0');
  await holdShown(page);
  await page.getByLabel('Their reinforcements', { exact: true }).fill('lots');
  await page.getByRole('button', { name: 'Plan', exact: true }).click();
  await page.waitForFunction(() => document.getElementById('plan-their-reinforcements').getAttribute('aria-invalid') === 'true');
  const boxSentence = await page.locator('#plan-their-reinforcements-message').textContent();
  assert.match(boxSentence, /Their reinforcements/);
  // Beyond the limits: the command line's sentence.
  await page.getByLabel('Their reinforcements', { exact: true }).fill('9000');
  await page.getByLabel('North, Troops', { exact: true }).fill('9000');
  await page.getByRole('button', { name: 'Plan', exact: true }).click();
  const run = nativeHold([...firstExample.map((a) => a.replace('North=12', 'North=9000')), '--their-reinforcements', '9000'], false);
  assert.notEqual(run.status, 0);
  const sentence = run.stderr.trim().replace(/^[^:]*hold: /, '');
  await page.waitForFunction(() => document.getElementById('plan-message').textContent !== '');
  const shown = await page.locator('#plan-message').textContent();
  assert.ok(run.stderr.includes(shown), `${shown} | ${sentence}`);
  assert.ok(await page.locator('#hold-figures').evaluate((f) => f.classList.contains('blank')));
  await page.close();
});

test('Cancel stops the answer and says what Plan will work out', limit, async () => {
  const page = await open('?view=plan&side=hold&their=0');
  await holdShown(page);
  // The answer is held back, so that it is still under way when Cancel is pressed however fast
  // the machine answers.
  await holdAnswers(page, ['hold']);
  await page.getByLabel('Their reinforcements', { exact: true }).fill('2');
  await page.waitForFunction(() => window.lastQuestion?.kind === 'hold' &&
    !document.getElementById('plan-progress').hidden);
  await page.getByRole('button', { name: 'Cancel' }).click();
  await holdAnswers(page, []);
  assert.equal(await page.locator('#plan-message').textContent(),
    'Cancelled. Press Plan to work out where to place your reinforcements.');
  assert.equal(await page.getByLabel('Their reinforcements', { exact: true }).inputValue(), '2');
  await page.getByRole('button', { name: 'Plan', exact: true }).click();
  await holdShown(page);
  await page.close();
});

for (const lang of ['en', 'de']) test(`Hold the region fits a screen 360 pixels wide, in ${lang}`, limit, async () => {
  const page = await open(`?view=plan&side=hold&their=2&lang=${lang}`, { width: 360, height: 740 });
  await holdShown(page);
  const widest = await page.evaluate(() => Math.max(document.documentElement.scrollWidth,
    ...[...document.querySelectorAll('#view-plan *')].map((e) => e.getBoundingClientRect().right)));
  assert.ok(widest <= 360, `something reaches ${widest} pixels`);
  await page.close();
});

test('no console error or warning', () => {
  assert.deepEqual(consoleProblems, []);
});
