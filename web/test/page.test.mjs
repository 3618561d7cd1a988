// The page in Debian's chromium, headless: its answers against the native quarn-odds-cli, the
// address, the phone layout, offline use, accessibility and a page that never stalls.
// QUARN_WEB_SITE: the built site (scripts/web.sh build); QUARN_ODDS_CLI: the native program.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cp, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { answerHold, chanceShown, frameGaps, holdAnswers, watchConsole } from './page-watch.mjs';
import { loadQuarnOdds } from './load-module.mjs';
import { serveFolder } from '../tools/serve.mjs';

const site = process.env.QUARN_WEB_SITE ?? 'build/web/site';
const nativeProgram = process.env.QUARN_ODDS_CLI ?? 'build/release/app/quarn-odds-cli';
const module = await loadQuarnOdds(site);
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
  await browser.addInitScript(answerHold);
});
after(async () => {
  await browser?.closeAndClean();
  server?.close();
});

// Waits until the battle of 10000 against 10000 was asked and its progress shows (its answer
// held back with holdAnswers).
async function longBattleUnderWay(page) {
  await page.waitForFunction(() => window.lastQuestion?.kind === 'battle' &&
    window.lastQuestion.texts.attackers === '10000' && window.lastQuestion.texts.defenders === '10000' &&
    !document.getElementById('progress').hidden);
}

async function open(address = '', viewport = { width: 1024, height: 800 }) {
  const page = await browser.newPage();
  await page.setViewportSize(viewport);
  watchConsole(page, consoleProblems);
  await page.goto(base + address);
  return page;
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

test('an address opens the view it asks for, or the battle it asks about', limit, async () => {
  const addresses = [
    ['?attackers=12&defenders=5,3,2', 'Whole battle'],
    ['?defenders=4', 'Whole battle'],
    ['?view=roll&attackers=12', 'One roll'],
    ['?attacker=4d8', 'One roll'],
    ['?view=nothing&attackers=12', 'One roll'],
    ['', 'One roll'],
  ];
  for (const [address, view] of addresses) {
    const page = await open(address);
    await page.getByRole('tab', { name: view, selected: true }).waitFor();
    if (view === 'Whole battle') await chanceShown(page);
    await page.close();
  }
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

// German words are longer than English ones: each language must fit.
for (const [view, lang] of ['roll', 'battle', 'table'].flatMap((view) => [[view, 'en'], [view, 'de']])) {
  test(`the ${view} view fits a screen 360 pixels wide, in ${lang}`, limit, async () => {
    const page = await open(`?view=${view}&defenders=${view === 'table' ? '1..20' : '5,3,2,1,1,1'}&lang=${lang}`, { width: 360, height: 740 });
    if (view === 'battle') await chanceShown(page);
    else if (view === 'table') await tableShown(page);
    else await page.waitForFunction(() => document.getElementById('results').textContent !== '');
    // A table wider than the screen scrolls inside its frame, which must fit.
    const widest = await page.evaluate(() => Math.max(document.documentElement.scrollWidth,
      ...[...document.querySelectorAll('body *')].filter((e) => !e.parentElement.closest('.table-frame'))
        .map((e) => e.getBoundingClientRect().right)));
    assert.ok(widest <= 360, `something reaches ${widest} pixels`);
    await page.close();
  });
}

test('every chart label reads on a phone: at least 11 pixels high, none over another', limit, async () => {
  for (const address of ['?view=battle&attackers=100&defenders=100', '?view=battle&attackers=40&defenders=5,3,2,8,1',
    '?view=battle&attackers=100&defenders=100&lang=de', '?view=battle&attackers=10000&defenders=1&lang=de']) {
    const page = await open(address, { width: 360, height: 740 });
    await chanceShown(page);
    for (const chart of ['#ends-chart', '#curve-chart']) {
      const boxes = await page.locator(`${chart} text`).evaluateAll((texts) => texts.map((text) => {
        const { left, right, top, bottom } = text.getBoundingClientRect();
        return { text: text.textContent, left, right, top, bottom, size: parseFloat(getComputedStyle(text).fontSize) };
      }));
      assert.ok(boxes.length >= 6, `${chart} has ${boxes.length} labels`);
      const scale = await page.locator(`${chart} svg`).evaluate((svg) => svg.getBoundingClientRect().width / svg.viewBox.baseVal.width);
      for (const box of boxes) assert.ok(box.size * scale >= 11 && box.bottom - box.top >= 11, `${address} ${chart} "${box.text}" is ${box.size * scale} pixels`);
      boxes.forEach((a, i) => boxes.slice(i + 1).forEach((b) => {
        const overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        assert.ok(!overlap, `${address} ${chart}: "${a.text}" overlaps "${b.text}"`);
      }));
    }
    await page.close();
  }
});

test('How lucky? gives the luck of the command line and marks the outcome on the chart', limit, async () => {
  const page = await open('?view=battle&attackers=10&defenders=10');
  await chanceShown(page);
  const line = page.locator('#luck-line');
  assert.equal(await line.textContent(), 'Enter the troops left after your battle to see how lucky it was.');
  const outcomes = [
    [{ 'Attackers left': '5' }, ['--attacker-left', '5'], 'A 5'],
    [{ 'Attackers left': '1', 'Defenders left': '3' }, ['--attacker-left', '1', '--defender-left', '3'], 'D 3'],
    [{ 'Attackers left': 'five', 'Defenders left': '' }, ['--attacker-left', 'five'], null],
    [{ 'Attackers left': '5', 'Defenders left': '3' }, ['--attacker-left', '5', '--defender-left', '3'], null],
  ];
  for (const [boxes, args, bar] of outcomes) {
    for (const [label, text] of Object.entries(boxes)) await page.getByLabel(label, { exact: true }).fill(text);
    const run = spawnSync(nativeProgram, ['luck', '--attackers', '10', '--defenders', '10', ...args], { encoding: 'utf8' });
    const expected = run.status === 0 ? run.stdout.trim().split('\n').at(-1).replace(/%/g, ' %')
      : run.stderr.trim().replace(/^quarn-odds-cli: (--[a-z-]+: )?/, '');
    await page.waitForFunction((text) => document.getElementById('luck-line').textContent === text, expected);
    const marked = await page.locator('#ends-chart rect.marked').evaluateAll((rects) => rects.map((rect) => rect.textContent.split(':')[0]));
    assert.deepEqual(marked, bar ? [bar] : [], JSON.stringify(boxes));
  }
  // A new battle judges the same outcome again.
  await page.getByLabel('Defenders left', { exact: true }).fill('');
  await page.getByLabel('Defending troops', { exact: true }).fill('8');
  const run = spawnSync(nativeProgram, ['luck', '--attackers', '10', '--defenders', '8', '--attacker-left', '5'], { encoding: 'utf8' });
  await page.waitForFunction((text) => document.getElementById('luck-line').textContent === text,
    run.stdout.trim().split('\n').at(-1).replace(/%/g, ' %'));
  await page.close();
});

test('each preset gives the dice of the command line\'s --preset, from the address or the menu', limit, async () => {
  const presets = module.presets();
  assert.equal(presets[0].name, 'standard');
  for (const { name } of presets) {
    const page = await open(`?view=roll&preset=${name}`);
    const expected = native(['roll', '--preset', name]);
    await page.waitForFunction((text) => document.getElementById('results').textContent === text, expected);
    assert.equal(new URLSearchParams(new URL(page.url()).search).get('preset'), null);
    // Every die as the preset sets it, those out of use too.
    const { boxes } = module.presetDice(name);
    assert.equal(await page.getByLabel('Attacker die 4, High', { exact: true }).inputValue(), boxes.attacker[3].high, name);
    await page.close();
  }
  // What the address gives itself stays, as on the command line.
  const page = await open('?preset=both-d8&attackers=12&defenders=5&troops=1');
  const battle = (args) => formatChance(JSON.parse(native(['battle', '--attackers', '12', '--defenders', '5', ...args, '--json'])).winProbability);
  assert.equal(await chanceShown(page), battle(['--preset', 'both-d8', '--troops', '1']));
  // The menu sets every die as the preset says.
  await page.getByRole('tab', { name: 'One roll' }).click();
  await page.getByLabel('Presets', { exact: true }).selectOption({ label: 'Eight-sided dice for the attacker' });
  await page.waitForFunction(() => new URLSearchParams(location.search).get('defender') === '1..6,1..6');
  assert.equal(await page.getByLabel('Attacker die 4, High', { exact: true }).inputValue(), '8');
  await page.getByRole('tab', { name: 'Whole battle' }).click();
  await page.waitForFunction(() => document.getElementById('dice-summary').textContent.includes('two troops'));
  assert.equal(await chanceShown(page), battle(['--preset', 'attacker-d8']));
  await page.close();
  const unknown = await open('?preset=d20');
  const refusal = spawnSync(nativeProgram, ['roll', '--preset', 'd20'], { encoding: 'utf8' }).stderr;
  await unknown.waitForFunction(() => document.getElementById('page-message').textContent !== '');
  assert.equal(await unknown.locator('#page-message').textContent(),
    refusal.trim().replace(/^quarn-odds-cli: --preset: there/, 'There') + '.');
  await unknown.close();
});

async function tableShown(page) {
  await page.waitForFunction(() => {
    const figures = document.getElementById('table-figures');
    return !figures.classList.contains('blank') && !figures.classList.contains('stale');
  }, null, { timeout: 60000 });
}

test('the Table view shows the command line\'s table as a heat map with the 50 % line, and downloads its formats', limit, async () => {
  const page = await open('?view=table&attackers=1..12&defenders=1..12&troops=1');
  await tableShown(page);
  const args = ['--attackers', '1..12', '--defenders', '1..12', '--troops', '1'];
  const json = JSON.parse(native(['table', ...args, '--json']));
  const { table } = module.answerTable({ attackers: '1..12', defenders: '1..12', stopAt: '1' }, { ...openingDice, troops: '1' }, undefined);
  assert.deepEqual(table.chances, json.winProbability);
  assert.deepEqual(await page.locator('#odds thead th').allTextContents(), ['A \\ D', ...json.defenders.map(String)]);
  const cells = await page.locator('#odds tbody tr').evaluateAll((rows) => rows.map((row) =>
    [...row.children].map((cell) => [cell.textContent, cell.className])));
  json.attackers.forEach((army, row) => {
    assert.equal(cells[row][0][0], String(army));
    json.defenders.forEach((_, column) => {
      const [text, edges] = cells[row][column + 1];
      assert.equal(text, table.texts[row][column]);
      const chance = json.winProbability[row][column];
      const crosses = (other) => other !== undefined && (other >= 0.5) !== (chance >= 0.5);
      assert.equal(edges.includes('crosses-right'), crosses(json.winProbability[row][column + 1]), `${row},${column}`);
      assert.equal(edges.includes('crosses-below'), crosses(json.winProbability[row + 1]?.[column]), `${row},${column}`);
    });
  });
  await browser.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
  await page.getByRole('button', { name: 'Copy table' }).click();
  await page.waitForFunction(() => document.getElementById('table-copy-note').textContent === 'Copied.');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), table.copyText);
  assert.ok(table.copyText.includes(table.texts[11][0]));
  for (const [button, kind] of [['Download CSV', 'csv'], ['Download JSON', 'json']]) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: button }).click()]);
    assert.equal(download.suggestedFilename(), `quarn-odds-table.${kind}`);
    assert.equal(await readFile(await download.path(), 'utf8'), native(['table', ...args, `--${kind}`]));
  }
  // A range the library refuses is named by its box; a long table can be cancelled.
  await page.getByLabel('Attacking troops of the rows', { exact: true }).fill('0..3');
  const refusal = spawnSync(nativeProgram, ['table', '--attackers', '0..3', '--defenders', '1..12'], { encoding: 'utf8' })
    .stderr.trim().replace(/^quarn-odds-cli: --attackers: /, '');
  await page.waitForFunction((text) => document.getElementById('table-attackers-message').textContent === text, refusal);
  // The table's answer is held back, so that it is still under way when Cancel is pressed.
  await holdAnswers(page, ['table']);
  await page.getByLabel('Attacking troops of the rows', { exact: true }).fill('9801..10000');
  await page.getByLabel('Defending troops of the columns', { exact: true }).fill('9801..10000');
  await page.waitForFunction(() => window.lastQuestion?.kind === 'table' &&
    window.lastQuestion.texts.attackers === '9801..10000' && window.lastQuestion.texts.defenders === '9801..10000' &&
    !document.getElementById('table-progress').hidden);
  await page.getByRole('button', { name: 'Cancel' }).click();
  await holdAnswers(page, []);
  assert.equal(await page.locator('#table-message').textContent(), 'Cancelled. Press Calculate to work the table out.');
  assert.equal(new URLSearchParams(new URL(page.url()).search).get('attackers'), '9801..10000');
  await page.close();
});

test('a settings file saved by the page opens to the same answer, and a bad one gets the command line\'s sentence', limit, async () => {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'quarn-odds-settings-'));
  try {
    const page = await open('?view=battle&attackers=14&defenders=6,2&stop-at=2&attacker=4d8&troops=1');
    const chance = await chanceShown(page);
    const [download] = await Promise.all([page.waitForEvent('download'),
      page.getByRole('button', { name: 'Save settings file' }).click()]);
    assert.equal(download.suggestedFilename(), 'quarn-odds-settings.json');
    const saved = path.join(folder, 'saved.json');
    await download.saveAs(saved);
    // The command line reads it to the same battle.
    assert.equal(formatChance(JSON.parse(native(['battle', '--settings', saved, '--json'])).winProbability), chance);
    const other = await open('?view=battle');
    await chanceShown(other);
    await other.getByLabel('Open settings file', { exact: true }).setInputFiles(saved);
    await other.waitForFunction(() => document.getElementById('attackers').value === '14');
    assert.equal(await chanceShown(other), chance);
    assert.equal(await other.getByLabel('Defending troops', { exact: true }).inputValue(), '6,2');
    assert.equal(new URLSearchParams(new URL(other.url()).search).get('attacker'), '1..8,1..8,1..8,1..8');
    // Files that do not read get the sentence of --settings.
    const bad = [['broken.json', '{"format": '], ['other.json', '{"name": "something else"}'],
      ['dice.json', '{"format": "quarn-odds-settings", "version": 1, "dice": {"attacker": "1..6,x"}}']];
    for (const [name, text] of bad) {
      await writeFile(path.join(folder, name), text);
      const refusal = spawnSync(path.resolve(nativeProgram), ['roll', '--settings', name], { encoding: 'utf8', cwd: folder });
      assert.notEqual(refusal.status, 0, name);
      await other.getByLabel('Open settings file', { exact: true }).setInputFiles(path.join(folder, name));
      await other.waitForFunction((text) => document.getElementById('page-message').textContent === text,
        refusal.stderr.trim().replace(/^quarn-odds-cli: (--settings: )?/, ''));
      assert.equal(await other.getByLabel('Attacking troops', { exact: true }).inputValue(), '14', name);
    }
    // A setup that would not read back is not saved.
    await other.getByLabel('Attacking troops', { exact: true }).fill('0');
    await other.waitForFunction(() => new URLSearchParams(location.search).get('attackers') === '0');
    let downloaded = false;
    other.on('download', () => { downloaded = true; });
    await other.getByRole('button', { name: 'Save settings file' }).click();
    await other.waitForFunction(() => /attackers/i.test(document.getElementById('page-message').textContent));
    assert.equal(downloaded, false);
    await page.close();
    await other.close();
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
});

test('an answer is copied as the library writes it, and each chart downloads as SVG and PNG', limit, async () => {
  const page = await open('?view=battle&attackers=12&defenders=5,3');
  await browser.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
  await chanceShown(page);
  await page.getByLabel('Attackers left', { exact: true }).fill('4');
  await page.waitForFunction(() => document.getElementById('luck-line').textContent.startsWith('The attacker was'));
  await page.getByRole('button', { name: 'Copy answer' }).click();
  await page.waitForFunction(() => document.getElementById('copy-note').textContent === 'Copied.');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  const texts = { attackers: '12', defenders: '5,3', stopAt: '1' };
  const { text } = module.battleAnswerText(texts, openingDice, { attackerLeft: '4', defenderLeft: '', conquered: '' });
  assert.equal(copied, text);
  const { luck } = module.answerLuck(texts, openingDice, { attackerLeft: '4', defenderLeft: '', conquered: '' });
  assert.ok(copied.includes(luck.sentence.english), copied);
  assert.ok(copied.includes(await page.locator('#chance').textContent()), copied);

  const bars = module.answerBattle(texts, openingDice, undefined).answer.chart.bars.length;
  for (const [chart, id] of [['How the battle ends', 'ends-chart'], ['Chance of conquest by attacking troops', 'curve-chart']]) {
    const width = Number(await page.locator(`#${id} svg`).getAttribute('width'));
    for (const kind of ['SVG', 'PNG']) {
      const [download] = await Promise.all([page.waitForEvent('download'),
        page.getByRole('button', { name: `Download ${chart} as ${kind}` }).click()]);
      assert.equal(download.suggestedFilename(), `quarn-odds-${id}.${kind.toLowerCase()}`);
      const bytes = await readFile(await download.path());
      if (kind === 'SVG') {
        const svg = bytes.toString('utf8');
        assert.match(svg, /^<svg [^>]*xmlns="http:\/\/www.w3.org\/2000\/svg"/);
        if (id === 'ends-chart') assert.equal(svg.match(/<rect /g).length, bars + 1); // and the background
        else assert.match(svg, /<polyline /);
      } else {
        assert.deepEqual([...bytes.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
        assert.equal(bytes.readUInt32BE(16), 2 * width); // the width in the header chunk
      }
    }
  }
  await page.close();
});

// The browser's own cache may hold a file the service worker left out, so that the page above
// still opens offline: the list itself is checked against the site's files.
test('the service worker keeps every file of the site', async () => {
  const worker = await readFile(path.join(site, 'sw.js'), 'utf8');
  const list = worker.slice(worker.indexOf('const files = ['), worker.indexOf('];'));
  const kept = new Set([...list.matchAll(/'([^']+)'/g)].map((match) => match[1]));
  const files = (await readdir(site)).filter((name) => name !== 'sw.js' && name !== 'lang');
  assert.deepEqual(files.filter((name) => !kept.has(name)), []);
});

test('the page answers offline after the first visit', limit, async () => {
  const page = await open('?view=roll');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await browser.setOffline(true);
  try {
    const chance = JSON.parse(native(['battle', '--attackers', '7', '--defenders', '3', '--json'])).winProbability;
    await page.goto(base + '?view=battle&attackers=7&defenders=3');
    assert.equal(await chanceShown(page), formatChance(chance));
    // In German too: its catalogue is kept.
    await page.goto(base + '?view=battle&attackers=7&defenders=3&lang=de');
    await page.getByRole('tab', { name: 'Ganze Schlacht', selected: true }).waitFor();
    assert.equal(await chanceShown(page), formatChance(chance).replace('.', ','));
  } finally {
    await browser.setOffline(false);
  }
  await page.close();
});

for (const [scheme, lang] of [['light', 'en'], ['dark', 'en'], ['light', 'de'], ['dark', 'de']]) {
  test(`axe finds no serious problem in the ${scheme} scheme, in ${lang}`, limit, async () => {
    const page = await open(`?view=battle&lang=${lang}`);
    await page.emulateMedia({ colorScheme: scheme });
    await chanceShown(page);
    await page.addScriptTag({ content: axeSource });
    for (const tab of ['battle', 'roll', 'table']) {
      await page.locator(`#tab-${tab}`).click();
      if (tab === 'roll') await page.waitForFunction(() => document.getElementById('results').textContent !== '');
      if (tab === 'table') await tableShown(page);
      const { violations } = await page.evaluate(() => window.axe.run());
      const serious = violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      assert.deepEqual(serious, [], `${tab}`);
    }
    await page.close();
  });
}

test('the page keeps drawing while ten thousand against ten thousand is worked out', limit, async (t) => {
  const page = await open('?view=battle');
  await chanceShown(page);
  let chance;
  const gaps = await frameGaps(page, async () => {
    // The answer is held back until a dozen frames are drawn after the question went to the
    // worker, so that there are frames to measure however fast the machine works it out.
    await holdAnswers(page, ['battle']);
    await page.getByLabel('Attacking troops', { exact: true }).fill('10000');
    await page.getByLabel('Defending troops', { exact: true }).fill('10000');
    await page.getByRole('button', { name: 'Calculate' }).click();
    await page.waitForFunction(() => new URLSearchParams(location.search).get('defenders') === '10000');
    await page.waitForFunction(() => window.lastQuestion?.kind === 'battle' && window.lastQuestion.texts.defenders === '10000');
    await page.evaluate(() => new Promise((resolve) => {
      let frames = 0;
      const tick = () => (++frames >= 12 ? resolve() : requestAnimationFrame(tick));
      requestAnimationFrame(tick);
    }));
    await holdAnswers(page, []);
    await page.waitForFunction(() => document.getElementById('chance-caption').textContent !== '' &&
      document.querySelector('#needed thead th:nth-child(2)').textContent.endsWith(' 10000'));
    chance = await chanceShown(page);
  });
  const battle = JSON.parse(native(['battle', '--attackers', '10000', '--defenders', '10000', '--json']));
  assert.equal(chance, formatChance(battle.winProbability));
  // The work went to the worker (the question was posted) and the page drew its frames while the
  // answer was pending; how long the longest frame took depends on the machine, so it is told,
  // not judged.
  assert.ok(gaps.length > 10);
  t.diagnostic(`longest frame ${Math.max(...gaps).toFixed(0)} ms over ${gaps.length} frames`);
  await page.close();
});

test('Cancel stops long work and says so', limit, async () => {
  const page = await open('?view=battle');
  await chanceShown(page);
  // The battle's answer is held back, so that it is still under way when Cancel is pressed
  // however fast the machine works it out.
  await holdAnswers(page, ['battle']);
  await page.getByLabel('Attacking troops', { exact: true }).fill('10000');
  await page.getByLabel('Defending troops', { exact: true }).fill('10000');
  await longBattleUnderWay(page);
  await page.getByRole('button', { name: 'Cancel' }).click();
  await holdAnswers(page, []);
  assert.equal(await page.locator('#battle-message').textContent(),
    'Cancelled. Press Calculate to work the battle out.');
  assert.equal(await page.locator('#progress').isHidden(), true);
  await page.close();
});

const openingDice = { attacker: '1..6,1..6,1..6', defender: '1..6,1..6', attackerAdd: '0,0', defenderAdd: '0,0', troops: '2' };

test('the charts draw the library\'s figures, each bar in its side\'s colour', limit, async () => {
  for (const [attackers, defenders] of [['100', '100'], ['40', '5,3,2']]) {
    const page = await open(`?view=battle&attackers=${attackers}&defenders=${defenders}`);
    await chanceShown(page);
    const { answer } = module.answerBattle({ attackers, defenders, stopAt: '1' }, openingDice, undefined);
    const bars = await page.locator('#ends-chart rect').evaluateAll((rects) =>
      rects.map((rect) => [rect.classList[0], rect.textContent]));
    assert.deepEqual(bars, answer.chart.bars.map((bar) => [bar.side, `${bar.label.english}: ${bar.chanceText}`]));
    const { curve } = answer;
    assert.equal(await page.locator('#curve-chart polyline').getAttribute('points').then((p) => p.split(' ').length),
      curve.attackers.length);
    // The chosen army's point lies on the curve.
    const point = await page.locator('#curve-chart circle.chosen').evaluate((mark) => [mark.getAttribute('cx'), mark.getAttribute('cy')]);
    const points = await page.locator('#curve-chart polyline').getAttribute('points');
    assert.ok(points.split(' ').includes(point.join(',')), `${point} is not on the curve`);
    await page.close();
  }
});

test('the words beside the figures are the library\'s', limit, async () => {
  let page = await open('?view=battle&attackers=12&defenders=4&attacker=3d8&defender=1..6&troops=1');
  await chanceShown(page);
  assert.equal(await page.locator('#dice-summary').textContent(), 'Dice: 3 attacker dice against 1 defender die, one troop a roll.');
  await page.close();
  page = await open('?view=battle&attackers=3&defenders=3&attacker=1..1&defender=6..6');
  await chanceShown(page);
  const { answer } = module.answerBattle({ attackers: '3', defenders: '3', stopAt: '1' }, { attacker: '1..1', defender: '6..6' }, undefined);
  assert.deepEqual(await page.locator('#needed tbody tr').allTextContents(),
    answer.troopsNeeded.map((row) => `${row.chanceText}${row.attackersText.english}${row.defendersText.english}`));
  assert.equal(answer.troopsNeeded[0].attackersText.english, 'more than 10000');
  await page.close();
});

test('the roll view names what is wrong with the dice in the library\'s words, keeping them', limit, async () => {
  let page = await open('?view=roll&defender=1..6,7..6');
  let sentence = spawnSync(nativeProgram, ['roll', '--defender', '1..6,7..6'], { encoding: 'utf8' })
    .stderr.trim().replace(/^quarn-odds-cli: (--[a-z-]+: )?/, '');
  await page.waitForFunction((text) => document.getElementById('roll-message').textContent === text, sentence);
  assert.equal(await page.getByLabel('Defender die 2, Low', { exact: true }).inputValue(), '7');
  assert.equal(await page.locator('#results').textContent(), '');
  await page.close();
  // An amount is marked by its boxes, which lose the mark once it reads.
  page = await open('?view=roll&defender-add=1,2,3');
  sentence = spawnSync(nativeProgram, ['roll', '--defender-add', '1,2,3'], { encoding: 'utf8' })
    .stderr.trim().replace(/^quarn-odds-cli: (--[a-z-]+: )?/, '');
  await page.waitForFunction((text) => document.getElementById('roll-message').textContent === text, sentence);
  const second = page.getByLabel('Defender amount added to the second highest', { exact: true });
  assert.equal(await second.inputValue(), '2');
  assert.equal(await second.getAttribute('aria-invalid'), 'true');
  await second.fill('0');
  await page.waitForFunction(() => document.getElementById('results').textContent !== '');
  assert.equal(await second.getAttribute('aria-invalid'), null);
  await page.close();
});

// Retries `check` until it passes, through the page's reloads, for at most `seconds`.
async function eventually(check, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    try {
      return await check();
    } catch (error) {
      if (Date.now() > end) throw error;
      await new Promise((resolve) => setTimeout(resolve, 250));
    }
  }
}

test('a new version of the site is fetched past the browser\'s cache and takes over only when the page opens again', limit, async () => {
  // A server that lets the browser keep its copies for a day, so that only a fetch that
  // bypasses them sees the new version.
  const copy = await mkdtemp(path.join(os.tmpdir(), 'quarn-odds-site-'));
  await cp(site, copy, { recursive: true });
  const caching = await serveFolder(copy, 0, { maxAge: 86400 });
  const address = `http://127.0.0.1:${caching.address().port}/?view=battle&attackers=7&defenders=3`;
  let page = await browser.newPage();
  try {
    await page.goto(address);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    const sevenAgainstThree = formatChance(JSON.parse(native(['battle', '--attackers', '7', '--defenders', '3', '--json'])).winProbability);
    assert.equal(await chanceShown(page), sevenAgainstThree);
    await page.evaluate(() => {
      window.switches = 0;
      navigator.serviceWorker.addEventListener('controllerchange', () => { window.switches += 1; });
    });

    // The next version: another footer, and a worker that would give itself away if the open
    // page ever ran it.
    const change = async (file, from, to) => {
      const text = await readFile(path.join(copy, file), 'utf8');
      assert.ok(from.test(text), `${file} has no ${from}`);
      await writeFile(path.join(copy, file), text.replace(from, to));
    };
    await change('index.html', /nothing is sent anywhere\./, 'nothing is sent anywhere. Version 2.');
    await change('worker.js', /self\.onmessage = /, 'self.onmessage = () => {}; self.oldMessage = ');
    await change('sw.js', /const cacheName = '[^']*'/, "const cacheName = 'quarn-odds-version-2'");

    const state = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing ?? registration.waiting;
      if (!worker) return 'no new version';
      if (worker.state === 'installing') await new Promise((resolve) => worker.addEventListener('statechange', resolve, { once: true }));
      await new Promise((resolve) => setTimeout(resolve, 1000));
      return worker.state;
    });
    assert.equal(state, 'installed', 'the new version does not wait');
    await page.getByText('A new version of Quarn Odds is ready.').waitFor();

    // The open page keeps its version, even for a worker started afresh (Cancel ends the
    // worker, the next question starts another).
    await holdAnswers(page, ['battle']);
    await page.getByLabel('Attacking troops', { exact: true }).fill('10000');
    await page.getByLabel('Defending troops', { exact: true }).fill('10000');
    await longBattleUnderWay(page);
    await page.getByRole('button', { name: 'Cancel' }).click();
    await holdAnswers(page, []);
    await page.getByLabel('Attacking troops', { exact: true }).fill('7');
    await page.getByLabel('Defending troops', { exact: true }).fill('3');
    assert.equal(await chanceShown(page), sevenAgainstThree);
    assert.equal(await page.evaluate(() => window.switches), 0);

    // The next visit opens the new version, all of it.
    await page.close();
    page = await browser.newPage();
    await page.goto(address);
    await eventually(async () => assert.match(await page.locator('footer').textContent(), /Version 2\./));
    // The new page runs the new worker, which never answers.
    await page.waitForFunction(() => document.getElementById('figures').classList.contains('stale'));
    await page.waitForTimeout(500);
    assert.equal(await page.locator('#figures').getAttribute('class'), 'figures blank stale');
  } finally {
    await page.close();
    caching.close();
    await rm(copy, { recursive: true, force: true });
  }
});

test('a calculator that fails says what failed, keeps the input and tries again', limit, async () => {
  // Routes see every request only without a service worker.
  const fresh = await launchBrowser({ serviceWorkers: 'block' });
  const moduleText = await readFile(path.join(site, 'quarn-odds.mjs'), 'utf8');
  // A module whose every question throws, as one out of memory would.
  const throwing = `import create from './quarn-odds-real.mjs';
    export default async (options) => {
      const module = await create(options);
      for (const name of ['answerBattle', 'answerRoll', 'diceBoxes']) module[name] = () => { throw new Error('out of memory'); };
      return module;
    };`;
  const failures = [
    ['the module cannot be fetched', '**/quarn-odds.wasm', (route) => route.abort(), /^The calculator did not load: .+/],
    ['the worker cannot be fetched', '**/worker.js', (route) => route.abort(), /^The calculator did not load: .+/],
    ['a question throws', '**/quarn-odds.mjs', (route) => route.fulfill({ contentType: 'text/javascript', body: throwing }),
      /^The calculation failed: out of memory\.$/],
  ];
  try {
    await fresh.route('**/quarn-odds-real.mjs', (route) => route.fulfill({ contentType: 'text/javascript', body: moduleText }));
    for (const [name, pattern, handler, expected] of failures) {
      for (const view of ['battle', 'roll']) {
        await fresh.route(pattern, handler);
        const page = await fresh.newPage();
        await page.goto(`${base}?view=${view}&attackers=7&defenders=3&attacker=1..6,1..8`);
        const message = page.locator(`#${view}-message`);
        await eventually(async () => assert.match(await message.textContent(), expected), 20);
        assert.equal(await page.locator('#progress').isHidden(), true, `${name}: the progress stays`);
        if (view === 'battle') {
          assert.equal(await page.getByLabel('Attacking troops', { exact: true }).inputValue(), '7', name);
        } else {
          assert.equal(await page.getByLabel('Attacker die 2, High', { exact: true }).inputValue(), '8', name);
        }
        await fresh.unroute(pattern);
        await page.getByRole('button', { name: 'Try again' }).click();
        if (view === 'battle') {
          const chance = JSON.parse(native(['battle', '--attackers', '7', '--defenders', '3', '--attacker', '1..6,1..8', '--json'])).winProbability;
          assert.equal(await chanceShown(page), formatChance(chance), name);
        } else {
          const report = native(['roll', '--attacker', '1..6,1..8']);
          await page.waitForFunction((text) => document.getElementById('results').textContent === text, report);
        }
        assert.equal(await message.textContent(), '', name);
        await page.close();
      }
    }
  } finally {
    await fresh.closeAndClean();
  }
});

// The rules of online play: the address's troops=3, ties=attacker and balanced=1 and the battle
// view's switches give the command line's figures, and its refusals its sentences.
test('the rules of online play answer as the command line, from the address and the switches', limit, async () => {
  const fortified = ['--attackers', '8', '--defenders', '10', '--defender', '1..6,1..6,1..6'];
  const chanceOf = (args) => formatChance(JSON.parse(native(['battle', ...fortified, ...args, '--json'])).winProbability);
  const shows = (page, text) => page.waitForFunction((expected) =>
    document.getElementById('chance').textContent === expected, text);
  const page = await open('?view=battle&attackers=8&defenders=10&defender=1..6,1..6,1..6&troops=3&ties=attacker&balanced=1');
  assert.equal(await chanceShown(page), chanceOf(['--troops', '3', '--ties', 'attacker', '--balanced']));
  for (const name of ['Every pair compared (3 troops at stake)', 'Ties go to the attacker', 'Balanced']) {
    assert.equal(await page.getByLabel(name, { exact: true }).isChecked(), true, name);
  }
  // Each switch turned off reaches the question and the address.
  await page.getByLabel('Every pair compared (3 troops at stake)').uncheck();
  await page.waitForFunction(() => new URLSearchParams(location.search).get('troops') === '2');
  await shows(page, chanceOf(['--ties', 'attacker', '--balanced']));
  await page.getByLabel('Ties go to the attacker').uncheck();
  await page.waitForFunction(() => new URLSearchParams(location.search).get('ties') === 'defender');
  await shows(page, chanceOf(['--balanced']));
  await page.getByLabel('Balanced', { exact: true }).uncheck();
  await page.waitForFunction(() => new URLSearchParams(location.search).get('balanced') === '0');
  await shows(page, chanceOf([]));
  // The table follows the switches.
  await page.getByLabel('Balanced', { exact: true }).check();
  await page.getByRole('tab', { name: 'Table' }).click();
  await page.getByLabel('Attacking troops of the rows').fill('12');
  await page.getByLabel('Defending troops of the columns').fill('10');
  const table = JSON.parse(native(['table', '--attackers', '12', '--defenders', '10', '--defender', '1..6,1..6,1..6',
    '--balanced', '--json']));
  await page.waitForFunction((text) => document.querySelector('#odds tbody td')?.textContent === text,
    formatChance(table.winProbability[0][0]));
  await page.close();
});

test('a rule that does not read gets the command line\'s sentence and nothing typed is lost', limit, async () => {
  const refusals = [
    ['?view=battle&balanced=1&stop-at=3', 'A balanced battle attacks to the last troop, so it cannot stop at 3.'],
    ['?view=battle&ties=nobody', 'Ties go to the "attacker" or the "defender", not "nobody".'],
    ['?view=battle&balanced=yes', 'Balanced is "1" (on) or "0" (off), not "yes".'],
    ['?view=battle&balanced=1&balance=0.05,1.3,0.5,1.8',
      'The balance\'s cutoff and trim must be at least 0 and below 0.5 and its powers above 0, not "0.05,1.3,0.5,1.8".'],
    ['?view=battle&troops=4', 'The troops at stake in a roll of a whole battle must be 1, 2 or 3, not "4".'],
  ];
  for (const [address, sentence] of refusals) {
    const page = await open(address);
    await page.waitForFunction((text) => document.getElementById('battle-message').textContent === text, sentence);
    assert.equal(await page.getByLabel('Attacking troops', { exact: true }).inputValue(), '10');
    await page.close();
  }
});

test('no page wrote an error or a warning to the console', () => {
  assert.deepEqual(consoleProblems, []);
});
