// The Plan view in Debian's chromium, headless: its answers against the native program's plan,
// bad entries by their cells, links and plan files that reopen the same region, the phone
// layout, accessibility, Cancel and a page that keeps drawing while it plans.
// QUARN_WEB_SITE: the built site (scripts/web.sh build); QUARN_ODDS_CLI: the native program.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { answerHold, frameGaps, holdAnswers, watchConsole } from './page-watch.mjs';
import { serveFolder } from '../tools/serve.mjs';

const site = process.env.QUARN_WEB_SITE ?? 'build/web/site';
const nativeProgram = process.env.QUARN_ODDS_CLI ?? 'build/release/app/quarn-odds-cli';
const axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const examples = ['chain-of-three', 'three-targets', 'branch', 'two-ways-in', 'old-town'];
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
  folder = await mkdtemp(path.join(os.tmpdir(), 'quarn-odds-plan-'));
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

// Waits for the answer to the table as it stands and returns the chance shown.
async function planShown(page) {
  await page.waitForFunction(() => {
    const figures = document.getElementById('plan-figures');
    return figures.getAttribute('aria-busy') === 'false' && !figures.classList.contains('blank');
  }, null, { timeout: 120000 });
  return page.locator('#plan-chance').textContent();
}

async function chooseExample(page, name) {
  await page.getByLabel('Example region', { exact: true }).selectOption(name);
}

// What the page shows of the plan, to compare with the native program's JSON.
async function shownPlan(page) {
  return page.evaluate(() => ({
    steps: [...document.querySelectorAll('#plan-steps li')].map((li) => ({
      step: li.querySelector('strong').textContent,
      advice: li.querySelector('.advice')?.textContent,
    })),
    placement: document.getElementById('plan-placement').textContent,
    yoursLost: document.getElementById('plan-yours-lost').textContent,
    theirsLost: document.getElementById('plan-theirs-lost').textContent,
    alternatives: document.querySelectorAll('#plan-alternatives li').length,
    taken: [...document.querySelectorAll('#plan-taken-chart tbody tr')].map((row) => row.cells[1].textContent),
    arrows: document.querySelectorAll('#plan-drawing .attack').length,
    drawingLabel: document.querySelector('#plan-drawing svg').getAttribute('aria-label'),
  }));
}

function expectedPlan(json) {
  const placed = Object.entries(json.placement).filter(([, added]) => added > 0);
  return {
    steps: json.plan.map((step, k) => ({ step: `${step.territory} from ${step.from}`, advice: json.moveIn[k].words })),
    placement: placed.length === 0 ? 'none' : placed.map(([name, added]) => `${name} +${added}`).join(', '),
    yoursLost: `${json.expectedLosses.yours.toFixed(2)} troops`,
    theirsLost: `${json.expectedLosses.theirs.toFixed(2)} troops`,
    alternatives: json.alternatives.length,
    taken: json.conquered.map(formatChance),
    arrows: json.plan.length,
    drawingLabel: `The region drawn with the plan's attacks: ${json.plan.map((s) => `${s.territory} from ${s.from}`).join(', ')}`,
  };
}

test('every example region gives the figures and words of the native program', limit, async () => {
  const page = await open('?view=roll');
  await page.getByRole('tab', { name: 'Plan' }).click();
  await planShown(page);
  assert.equal(new URL(page.url()).searchParams.get('view'), 'plan');
  for (const name of examples) {
    await chooseExample(page, name);
    const chance = await planShown(page);
    const json = nativePlan(['--example', name]);
    assert.equal(chance, formatChance(json.winProbability), name);
    assert.deepEqual(await shownPlan(page), expectedPlan(json), name);
  }
  await page.close();
});

// The table of two-ways-in, changed in every kind of field, and the plan file of the same.
async function enterChangedRegion(page) {
  await chooseExample(page, 'two-ways-in');
  await planShown(page);
  await page.getByLabel('Ford, Troops', { exact: true }).fill('5');
  await page.getByLabel('Vale, Own defender dice', { exact: true }).fill('1..8,1..6');
  await page.getByLabel('Territory 1, Name', { exact: true }).fill('Øster Bank');
  await page.getByLabel('Øster Bank, Neighbours', { exact: true }).fill('Ford, Vale');
  await page.getByLabel('East, Neighbours', { exact: true }).fill('Vale');
  await page.getByLabel('Ford, Neighbours', { exact: true }).fill('Fort');
  await page.getByLabel('Move in after a conquest', { exact: true }).selectOption('dice');
  await page.getByLabel('Reinforcements', { exact: true }).fill('6');
  await page.getByLabel('Placed on (empty: any of yours)', { exact: true }).fill('East');
  await page.getByRole('button', { name: 'Add a territory' }).click();
  await page.getByLabel('Territory 7, Name', { exact: true }).fill('Moor');
  await page.getByLabel('Moor, Troops', { exact: true }).fill('2');
  await page.getByLabel('Moor, Neighbours', { exact: true }).fill('Vale');
  await page.getByRole('button', { name: 'Remove Hill' }).click();
  await page.getByText('Dice of every roll').click();
  await page.getByLabel('Attacker dice', { exact: true }).fill('1..6,1..6,1..8');
  return planShown(page);
}

const changedRegion = {
  format: 'quarn-odds-plan', version: 1,
  dice: { attacker: '1..6,1..6,1..8' },
  yours: [{ name: 'Øster Bank', troops: 22 }, { name: 'East', troops: 18 }],
  theirs: [{ name: 'Ford', troops: 5 }, { name: 'Fort', troops: 6, defender: '1..6,1..6,1..6' },
    { name: 'Vale', troops: 3, defender: '1..8,1..6' }, { name: 'Moor', troops: 2 }],
  borders: [['Øster Bank', 'Ford'], ['Øster Bank', 'Vale'], ['East', 'Vale'], ['Ford', 'Fort'],
    ['Vale', 'Fort'], ['Moor', 'Vale']],
  reinforcements: 6, reinforce: ['East'], 'move-in': 'dice',
};

test('a region entered in the table gives the native plan, and its link reopens it', limit, async () => {
  const page = await open();
  await planShown(page);
  const chance = await enterChangedRegion(page);
  const file = path.join(folder, 'changed.json');
  await writeFile(file, JSON.stringify(changedRegion));
  const json = nativePlan([file]);
  assert.equal(chance, formatChance(json.winProbability));
  assert.deepEqual(await shownPlan(page), expectedPlan(json));
  const link = page.url();
  assert.match(new URL(link).searchParams.get('plan'), /^1\.[A-Za-z0-9_-]+$/);
  assert.equal(new URL(link).searchParams.get('view'), 'plan');

  const again = await open(link.slice(base.length));
  assert.equal(await planShown(again), chance);
  assert.deepEqual(await shownPlan(again), expectedPlan(json));
  assert.equal(await again.getByLabel('Vale, Own defender dice', { exact: true }).inputValue(), '1..8,1..6');
  assert.equal(await again.getByLabel('Placed on (empty: any of yours)', { exact: true }).inputValue(), 'East');
  assert.equal(await again.getByLabel('Attacker dice', { exact: true }).inputValue(), '1..6,1..6,1..8');
  await again.close();

  // The answer copied as text, in the words of the command line's plan.
  await browser.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base.slice(0, -1) });
  await page.getByRole('button', { name: 'Copy as text' }).click();
  await page.waitForFunction(() => document.getElementById('plan-copy-status').textContent === 'Copied.');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.match(copied, new RegExp(`^Chance of taking every territory +${chance.replace(/[.>]/g, '\\$&')}\n`));
  assert.ok(copied.includes(`  1. ${json.plan[0].territory} from ${json.plan[0].from} (taken: `), copied);
  assert.ok(copied.includes(json.moveIn.at(-1).words), copied);

  // A link this page cannot read opens the first example instead.
  const damaged = await open('?view=plan&plan=1.not-base64!');
  assert.equal(await planShown(damaged), formatChance(nativePlan(['--example', 'chain-of-three']).winProbability));
  await damaged.close();
  await page.close();
});

test('a plan file opened and saved again plans the same in the native program', limit, async () => {
  const original = path.join(folder, 'original.json');
  await writeFile(original, JSON.stringify(changedRegion));
  const page = await open();
  await planShown(page);
  await page.getByLabel('Open plan file', { exact: true }).setInputFiles(original);
  await page.waitForFunction(() => document.querySelector('[aria-label="Moor, Troops"]') !== null);
  const json = nativePlan([original]);
  assert.equal(await planShown(page), formatChance(json.winProbability));
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.getByRole('button', { name: 'Save plan file' }).click(),
  ]);
  const saved = path.join(folder, 'saved.json');
  await download.saveAs(saved);
  assert.deepEqual(nativePlan([saved]), json);

  // A file that is no plan file is refused with its sentence, and the table stays as it was.
  const wrong = path.join(folder, 'wrong.json');
  await writeFile(wrong, '{"format": "something else"}');
  await page.getByLabel('Open plan file', { exact: true }).setInputFiles(wrong);
  await page.waitForFunction(() => document.getElementById('plan-file-message').textContent !== '');
  assert.equal(await page.locator('#plan-file-message').textContent(),
    'The plan file "wrong.json" is not a Quarn Odds plan file (its "format" is not "quarn-odds-plan").');
  assert.equal(await page.getByLabel('Moor, Troops', { exact: true }).inputValue(), '2');
  await page.close();
});

// A region under the rules of online play: ties to the attacker in every roll, a fortified
// territory (three dice, every pair compared), one whose ties go back to the defender and one
// with amounts and one troop at stake, which the Rules menu has no entry for.
const ruledRegion = {
  format: 'quarn-odds-plan', version: 2,
  dice: { troops: 2, ties: 'attacker' },
  yours: [{ name: 'Keep', troops: 14 }],
  theirs: [{ name: 'Wall', troops: 4, defender: '1..6,1..6,1..6', 'troops-at-stake': 3 },
    { name: 'Gate', troops: 3, ties: 'defender' },
    { name: 'Tower', troops: 3, 'defender-add': '1,0', 'troops-at-stake': 1 }],
  borders: [['Keep', 'Wall'], ['Keep', 'Gate'], ['Gate', 'Tower']],
  reinforcements: 2,
};

test('territories with rules of their own keep them through the table, its link and its file', limit, async () => {
  const original = path.join(folder, 'ruled.json');
  await writeFile(original, JSON.stringify(ruledRegion));
  const json = nativePlan([original]);
  const plain = path.join(folder, 'plain.json');
  await writeFile(plain, JSON.stringify({ ...ruledRegion, version: 1, dice: {},
    theirs: ruledRegion.theirs.map(({ name, troops }) => ({ name, troops })) }));
  assert.notEqual(formatChance(nativePlan([plain]).winProbability), formatChance(json.winProbability));

  const page = await open();
  await planShown(page);
  await page.getByLabel('Open plan file', { exact: true }).setInputFiles(original);
  await page.waitForFunction(() => document.querySelector('[aria-label="Tower, Troops"]') !== null);
  assert.equal(await planShown(page), formatChance(json.winProbability));
  assert.deepEqual(await shownPlan(page), expectedPlan(json));
  const rules = async (where, name) => where.getByLabel(`${name}, Own rules`, { exact: true })
    .evaluate((select) => select.selectedOptions[0].textContent);
  assert.equal(await rules(page, 'Wall'), 'Every pair compared');
  assert.equal(await rules(page, 'Tower'), 'As in the plan file');
  assert.equal(await page.locator('#plan-ties-attacker').isChecked(), true);

  const again = await open(page.url().slice(base.length));
  assert.equal(await planShown(again), formatChance(json.winProbability));
  assert.equal(await rules(again, 'Tower'), 'As in the plan file');
  const [download] = await Promise.all([
    again.waitForEvent('download'),
    again.getByRole('button', { name: 'Save plan file' }).click(),
  ]);
  const saved = path.join(folder, 'ruled-saved.json');
  await download.saveAs(saved);
  assert.deepEqual(nativePlan([saved]), json);

  // Choosing the region's rules for the fortified territory plans it as the file without them.
  await again.getByLabel('Wall, Own rules', { exact: true }).selectOption({ label: "The region's" });
  await again.locator('#plan-ties-attacker').uncheck();
  const changed = path.join(folder, 'ruled-changed.json');
  await writeFile(changed, JSON.stringify({ ...ruledRegion, dice: { troops: 2 },
    theirs: [{ ...ruledRegion.theirs[0], 'troops-at-stake': undefined }, ...ruledRegion.theirs.slice(1)] }));
  assert.equal(await planShown(again), formatChance(nativePlan([changed]).winProbability));
  await again.close();
  await page.close();
});

test('bad entries get their sentence by their field and keep what was typed', limit, async () => {
  const page = await open();
  await planShown(page);
  const cases = [
    ['Gate, Troops', 'abc', 'The troops of "Gate" must be a whole number from 1 to 10000, not "abc".'],
    ['Territory 2, Name', '', 'The region has a territory without a name.'],
    ['Territory 3, Name', 'North', 'The region names "North" twice.'],
    ['Crown, Own defender dice', '6..1', /^The region is wrong in the "defender" of "Crown": ./],
    ['Gate, Neighbours', 'Crown, Moor', 'The region has a border with "Moor", which is no territory of the region.'],
    ['Reinforcements', '-2', 'The reinforcements must be a whole number from 0 to 10000, not "-2".'],
    ['Placed on (empty: any of yours)', 'Gate', 'The region cannot be planned: reinforcements go on your territories only, not on "Gate".'],
    ['Defender dice', '1..6,x', /^The region is wrong in "dice.defender": ./],
  ];
  for (const [label, typed, sentence] of cases) {
    const field = page.getByLabel(label, { exact: true });
    if (label === 'Defender dice') await page.getByText('Dice of every roll').click();
    const before = await field.inputValue();
    await field.fill(typed);
    await page.waitForFunction(() => document.getElementById('plan-figures').getAttribute('aria-busy') === 'false');
    const message = await page.locator(`#${await field.getAttribute('aria-describedby')}`).textContent();
    if (typeof sentence === 'string') assert.equal(message, sentence, label);
    else assert.match(message, sentence, label);
    assert.equal(await field.getAttribute('aria-invalid'), 'true', label);
    assert.equal(await field.inputValue(), typed, label);
    assert.equal(await page.locator('#plan-figures').getAttribute('class'), 'figures blank', label);
    await field.fill(before);
    await planShown(page);
  }
  // A region that cannot be planned as a whole says so under the form.
  await page.getByLabel('North, Neighbours', { exact: true }).fill('');
  await page.waitForFunction(() => document.getElementById('plan-figures').getAttribute('aria-busy') === 'false');
  assert.match(await page.locator('#plan-message').textContent(), /^The region cannot be planned: /);
  // A region beyond the planner's limits gets the command line's sentence.
  await page.getByLabel('North, Neighbours', { exact: true }).fill('Gate');
  await page.getByLabel('North, Troops', { exact: true }).fill('10000');
  await page.getByLabel('Gate, Troops', { exact: true }).fill('10000');
  await page.waitForFunction(() => document.getElementById('plan-figures').getAttribute('aria-busy') === 'false');
  const native = spawnSync(nativeProgram, ['plan', '--yours', 'North=10000', '--theirs', 'Gate=10000,Crown=4,Marsh=2',
    '--borders', 'North-Gate,Gate-Crown,Crown-Marsh'], { encoding: 'utf8' });
  // The command line names what it read ("The region of --yours, ... cannot be planned: "); the
  // page's message stands under the region's own table and says the rest.
  const nativeProblem = native.stderr.trim().replace(/^quarn-odds-cli: .* cannot be planned: /, '');
  assert.equal(await page.locator('#plan-message').textContent(),
    nativeProblem.charAt(0).toUpperCase() + nativeProblem.slice(1));
  assert.equal(await page.locator('#plan-figures').getAttribute('class'), 'figures blank');
  await page.close();
});

for (const lang of ['en', 'de']) test(`the Plan view fits a screen 360 pixels wide with its drawing as large as the small print, in ${lang}`, limit, async () => {
  const page = await open(`?view=plan&lang=${lang}`, { width: 360, height: 740 });
  await planShown(page);
  await page.locator('#plan-example').selectOption('old-town');
  await planShown(page);
  const widest = await page.evaluate(() => Math.max(document.documentElement.scrollWidth,
    ...[...document.querySelectorAll('body *')].filter((e) => !e.closest('.visually-hidden'))
      .map((e) => e.getBoundingClientRect().right)));
  assert.ok(widest <= 360, `something reaches ${widest} pixels`);
  const sizes = await page.evaluate(() => {
    const svg = document.querySelector('#plan-drawing svg');
    const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
    const smallest = Math.min(...[...svg.querySelectorAll('text')].map((t) => parseFloat(getComputedStyle(t).fontSize)));
    return { drawn: smallest * scale, smallPrint: parseFloat(getComputedStyle(document.querySelector('footer')).fontSize) };
  });
  assert.ok(sizes.drawn >= sizes.smallPrint, `text of ${sizes.drawn} px under ${sizes.smallPrint} px`);
  // No two territories overlap, and none is cut off.
  const overlaps = await page.evaluate(() => {
    const boxes = [...document.querySelectorAll('#plan-drawing rect')].map((r) => r.getBoundingClientRect());
    let count = 0;
    boxes.forEach((a, i) => boxes.slice(i + 1).forEach((b) => {
      if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) ++count;
    }));
    return count + boxes.filter((b) => b.left < 0 || b.right > 360).length;
  });
  assert.equal(overlaps, 0);
  await page.close();
});

for (const [scheme, lang] of [['light', 'en'], ['dark', 'en'], ['light', 'de'], ['dark', 'de']]) {
  test(`axe finds no serious problem in the Plan view in the ${scheme} scheme, in ${lang}`, limit, async () => {
    for (const viewport of [{ width: 1024, height: 900 }, { width: 360, height: 740 }]) {
      const page = await open(`?view=plan&lang=${lang}`, viewport);
      await page.emulateMedia({ colorScheme: scheme });
      await page.locator('#plan-example').selectOption('two-ways-in');
      await planShown(page);
      await page.locator('#plan-dice summary').click();
      await page.addScriptTag({ content: axeSource });
      const { violations } = await page.evaluate(() => window.axe.run());
      const serious = violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      assert.deepEqual(serious, [], `${viewport.width} pixels`);
      // axe leaves the drawing's text alone: each text against its shaded box, at least 4.5:1.
      const weakest = await page.evaluate(() => {
        const rgb = (text) => text.match(/[\d.]+/g).map(Number);
        const luminance = (colour) => colour.slice(0, 3).map((c) => {
          const v = c / 255;
          return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
        }).reduce((sum, v, k) => sum + v * [0.2126, 0.7152, 0.0722][k], 0);
        const page = rgb(getComputedStyle(document.body).backgroundColor);
        let lowest = Infinity;
        for (const group of document.querySelectorAll('#plan-drawing g')) {
          const box = getComputedStyle(group.querySelector('rect'));
          const alpha = Number(box.fillOpacity);
          const under = rgb(box.fill).map((c, k) => alpha * c + (1 - alpha) * page[k]);
          for (const text of group.querySelectorAll('text')) {
            const [a, b] = [luminance(rgb(getComputedStyle(text).fill)), luminance(under)].sort((x, y) => y - x);
            lowest = Math.min(lowest, (a + 0.05) / (b + 0.05));
          }
        }
        return lowest;
      });
      assert.ok(weakest >= 4.5, `a text of the drawing has a contrast of ${weakest.toFixed(2)}`);
      await page.close();
    }
  });
}

test('the page keeps drawing while the nine-territory example is planned', limit, async (t) => {
  const page = await open();
  await planShown(page);
  // The plan's answer is held back until the page has drawn a dozen frames after the question
  // went to the worker, so that there are frames to measure however fast the machine plans.
  await holdAnswers(page, ['plan']);
  const gaps = await frameGaps(page, async () => {
    await chooseExample(page, 'old-town');
    await page.waitForFunction(() => window.lastQuestion?.kind === 'plan' &&
      window.lastQuestion.fields.rows.length === 9);
    await page.evaluate(() => new Promise((resolve) => {
      let frames = 0;
      const tick = () => (++frames >= 12 ? resolve() : requestAnimationFrame(tick));
      requestAnimationFrame(tick);
    }));
    await holdAnswers(page, []);
    await planShown(page);
  });
  const milliseconds = await page.locator('#plan-figures').getAttribute('data-milliseconds');
  t.diagnostic(`old-town planned and shown in ${milliseconds} ms, ${gaps.length} frames`);
  // The plan went to the worker and the page drew its frames while the answer was pending; the
  // longest frame's time depends on the machine, so it is told, not judged.
  assert.ok(gaps.length > 10);
  t.diagnostic(`longest frame ${Math.max(...gaps).toFixed(0)} ms`);
  await page.close();
});

test('a long plan shows its progress, and Cancel stops it and says so', limit, async () => {
  const page = await open();
  await planShown(page);
  // The plan's answer is held back, so that it is still under way when Cancel is pressed however
  // fast the machine plans.
  await holdAnswers(page, ['plan']);
  await chooseExample(page, 'old-town');
  await page.getByLabel('Harbour, Troops', { exact: true }).fill('120');
  await page.getByLabel('Mill, Troops', { exact: true }).fill('90');
  await page.getByLabel('Reinforcements', { exact: true }).fill('40');
  // The progress shown is the last question's: the bar starts at 0 for each.
  await page.waitForFunction(() => window.lastQuestion?.kind === 'plan' &&
    window.lastQuestion.fields.reinforcements === '40' &&
    !document.getElementById('plan-progress').hidden &&
    document.getElementById('plan-progress-bar').value > 0);
  await page.getByRole('button', { name: 'Cancel' }).click();
  await holdAnswers(page, []);
  assert.equal(await page.locator('#plan-message').textContent(), 'Cancelled. Press Plan to work the plan out.');
  assert.equal(await page.locator('#plan-progress').isHidden(), true);
  // The table keeps what was typed, and Plan works it out again.
  await page.getByLabel('Reinforcements', { exact: true }).fill('10');
  await page.getByRole('button', { name: 'Plan', exact: true }).click();
  await planShown(page);
  await page.close();
});

test('a calculator that did not load when the view opened gives its examples once Plan asks again', limit, async () => {
  // Routes see every request only without a service worker.
  const fresh = await launchBrowser({ serviceWorkers: 'block' });
  try {
    await fresh.route('**/quarn-odds.wasm', (route) => route.abort());
    const page = await fresh.newPage();
    await page.goto(`${base}?view=plan`);
    await page.waitForFunction(() => document.getElementById('plan-message').textContent.startsWith('The calculator did not load'));
    const examplesListed = () => page.locator('#plan-example option:not([value=""])').count();
    assert.equal(await examplesListed(), 0);
    await fresh.unroute('**/quarn-odds.wasm');
    await page.locator('#plan-run').click();
    assert.equal(await planShown(page), formatChance(nativePlan(['--example', examples[0]]).winProbability));
    assert.equal(await examplesListed(), examples.length);
    assert.equal(await page.locator('#plan-message').textContent(), '');
    await page.close();
  } finally {
    await fresh.closeAndClean();
  }
});

test('no page wrote an error or a warning to the console', () => {
  assert.deepEqual(consoleProblems, []);
});
