// The page's languages in Debian's chromium, headless: every message has its translation and
// no translation is left over, the language the page picks and the one chosen, what a switch
// keeps, and figures that follow the language on screen only.
// The catalogue's messages are collected from two places: index.html's texts as the page itself
// records them to translate (language.js' staticMessages, read in the browser), and the string
// literal of every tr( call of the modules (messages.mjs, which fails on a call without one).
// The catalogues are the built site's, made from po/<code>.po by web/tools/catalogues.mjs.
// QUARN_WEB_SITE: the built site (scripts/web.sh build); QUARN_ODDS_CLI: the native program.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser } from './browser.mjs';
import { chanceShown, watchConsole } from './page-watch.mjs';
import { sourceMessages } from './messages.mjs';
import { serveFolder } from '../tools/serve.mjs';
import { pageCatalogue, pageTexts, readLinguas, readPo } from '../tools/catalogues.mjs';

const site = process.env.QUARN_WEB_SITE ?? 'build/web/site';
const nativeProgram = process.env.QUARN_ODDS_CLI ?? 'build/release/app/quarn-odds-cli';
const sources = new URL('../site', import.meta.url).pathname;
const poFolder = new URL('../../po', import.meta.url).pathname;
const limit = { timeout: 180000 };

let server;
let base;
const browsers = new Map(); // locale -> browser
const consoleProblems = [];

before(async () => {
  server = await serveFolder(site, 0);
  base = `http://127.0.0.1:${server.address().port}/`;
});
after(async () => {
  for (const browser of browsers.values()) await browser.closeAndClean();
  server?.close();
});

async function open(address, locale = 'en-US') {
  if (!browsers.has(locale)) browsers.set(locale, await launchBrowser({ locale }));
  const page = await browsers.get(locale).newPage();
  watchConsole(page, consoleProblems);
  await page.goto(base + address);
  return page;
}

const languages = JSON.parse(await readFile(path.join(site, 'lang', 'languages.json'), 'utf8'));
const places = (text) => [...text.matchAll(/\{\w+\}/g)].map(([place]) => place).sort();

test('every message of the page has its translation in each catalogue, and none is left over', limit, async () => {
  const page = await open('?lang=en');
  await page.waitForFunction(() => document.documentElement.lang === 'en');
  const staticMessages = await page.evaluate(async () => (await import('./language.js')).staticMessages());
  await page.close();
  const used = new Set([...staticMessages, ...(await sourceMessages(sources)).map(({ message }) => message)]);
  assert.ok(used.has('Whole battle') && used.has('Cancelled. Press Calculate to work the battle out.'));
  for (const [code] of languages.filter(([code]) => code !== 'en')) {
    const catalogue = JSON.parse(await readFile(path.join(site, 'lang', `${code}.json`), 'utf8'));
    assert.deepEqual([...used].filter((message) => !(message in catalogue)), [], `${code}: messages without a translation`);
    assert.deepEqual(Object.keys(catalogue).filter((message) => !used.has(message)), [], `${code}: translations of no message`);
    for (const [english, translated] of Object.entries(catalogue)) {
      assert.ok(translated.trim() !== '', `${code}: "${english}" is empty`);
      assert.deepEqual(places(translated), places(english), `${code}: "${english}" fills other places`);
    }
  }
});

// A PO file with one entry of each kind the page's catalogue takes or leaves out.
const poFixture = String.raw`# The header, then the entries.
msgid ""
msgstr ""
"Language: xx\n"
"X-Language-Name: Xisch\n"

msgid "Whole battle"
msgstr "Ganze Schlacht"

#, python-brace-format
msgid ""
"Working out {count} "
"battles..."
msgstr "{count} Schlachten "
"\"werden\"\tberechnet\\n\n"

msgctxt "button"
msgid "Plan"
msgstr "Planen"

msgctxt "quarn::PlanView|"
msgid "Plan"
msgstr "Plan des Fensters"

msgid "Chance"
msgstr "Chance"

msgid "Overflow"
msgstr "Überlauf"

#. A message of the libraries, which the page does not show as it is.
#, python-brace-format
msgid "{territory} from {from}"
msgstr "{territory} von {from} aus"

msgid "Not yet translated"
msgstr ""

msgid "One territory"
msgid_plural "{count} territories"
msgstr[0] "Ein Gebiet"
msgstr[1] "{count} Gebiete"
msgctxt "next"
msgid "Right after, with no blank line"
msgstr "Gleich danach"

#~ msgid "Gone"
#~ msgstr "Weg"
`;

test('the page\'s catalogue of a PO file: the translated entries the page shows, without plurals', () => {
  const po = readPo(poFixture);
  assert.equal(po.header['X-Language-Name'], 'Xisch');
  assert.equal(po.entries.length, 10);
  assert.deepEqual(po.entries.find(({ englishPlural }) => englishPlural)?.translations, ['Ein Gebiet', '{count} Gebiete']);
  // Every text of the page's but "Overflow" and "{territory} from {from}", which are the
  // libraries' only, and "Plan" without its context, which the page does not show.
  const shown = new Set(['Whole battle', 'Working out {count} battles...', 'button|Plan', 'Chance', 'Not yet translated',
    'One territory', 'next|Right after, with no blank line', 'Gone']);
  assert.deepEqual(pageCatalogue(po, shown), {
    'Whole battle': 'Ganze Schlacht',
    'Working out {count} battles...': '{count} Schlachten "werden"\tberechnet\\n\n',
    'button|Plan': 'Planen',
    Chance: 'Chance',
    'next|Right after, with no blank line': 'Gleich danach',
  });
  assert.deepEqual(readLinguas('# Languages\nde fr\n\npt_BR # Brazil\n'), ['de', 'fr', 'pt_BR']);
});

test('the texts of a page: index.html\'s and its modules\' tr() messages, as catalogue keys', async () => {
  const folder = await mkdtemp(path.join(tmpdir(), 'quarn-page-'));
  try {
    await writeFile(path.join(folder, 'index.html'), `<!doctype html><html lang="en"><head>
<meta name="description" content="Exact  odds &amp; more"><title translate="no">Quarn Odds</title></head>
<body><h2 id="caption">How the
  battle ends</h2><input type="number" aria-label="Attacking troops" placeholder="10, or a chain">
<button type="submit" data-context="button">Plan</button></body></html>`);
    await writeFile(path.join(folder, 'view.js'), "show(tr('{count} troops', { count }));\n// tr('In a comment')\n");
    const texts = await pageTexts(folder);
    for (const text of ['Exact odds & more', 'How the battle ends', 'Attacking troops', '10, or a chain', 'button|Plan', '{count} troops']) {
      assert.ok(texts.has(text), text);
    }
    for (const text of ['Plan', 'number', 'caption', 'In a comment']) assert.ok(!texts.has(text), text);
  } finally {
    await rm(folder, { recursive: true });
  }
});

test('a PO file that is not one is refused, naming the line', () => {
  const cases = [
    // [PO text, what the error says]
    ['msgid "a"\nmsgstr "b\\q"\n', /^x\.po:2: an unknown escape \\q$/],
    ['msgid "a"\nmsgstr "b"\n"c\n', /^x\.po:3: a text must be between double quotes$/],
    ['"a"\n', /^x\.po:1: a text that continues no keyword$/],
    ['msgid "a"\nmsgstr[1] "b"\n', /^x\.po:2: the plural forms must come in order/],
    ['msgid "a"\nmsgstr "b"\n\nmsgid "a"\nmsgstr "c"\n', /^x\.po: the entry "a" is there twice$/],
    ['msgid "a"\n', /^x\.po: the entry "a" has no msgstr$/],
    ['msgid "a"\nmsgtxt "b"\n', /^x\.po:2: an unknown keyword msgtxt$/],
  ];
  for (const [text, error] of cases) assert.throws(() => readPo(text, 'x.po'), { message: error }, text);
});

test('the built catalogues are po/LINGUAS\'s languages, with what po/<code>.po says', async () => {
  const codes = readLinguas(await readFile(path.join(poFolder, 'LINGUAS'), 'utf8'));
  assert.deepEqual(languages.map(([code]) => code), ['en', ...codes]);
  assert.deepEqual(languages.find(([code]) => code === 'de'), ['de', 'Deutsch']);
  const german = JSON.parse(await readFile(path.join(site, 'lang', 'de.json'), 'utf8'));
  const po = readPo(await readFile(path.join(poFolder, 'de.po'), 'utf8'));
  const said = (context, english) => po.entries.find((entry) => entry.context === context && entry.english === english).translations[0];
  const known = [
    // [key, context, English]: a text of the page's, one with a context, one the libraries share
    ['Whole battle', null, 'Whole battle'],
    ['button|Plan', 'button', 'Plan'],
    ['Chance of conquest', null, 'Chance of conquest'],
  ];
  for (const [key, context, english] of known) assert.equal(german[key], said(context, english), key);
  assert.deepEqual([german['Whole battle'], german['button|Plan']], ['Ganze Schlacht', 'Planen']);
  // The window's entries and the libraries' own stay out.
  assert.ok(Object.keys(german).every((key) => !key.includes('::')));
  assert.ok(po.entries.some((entry) => entry.english === 'Overflow') && !('Overflow' in german));
});

test('the page speaks the address\'s language, else the browser\'s, else English', limit, async () => {
  const cases = [
    // [browser's locale, address, language, the Whole battle tab]
    ['de-DE', '?view=battle', 'de', 'Ganze Schlacht'],
    ['en-US', '?view=battle', 'en', 'Whole battle'],
    ['fr-FR', '?view=battle', 'en', 'Whole battle'],
    ['de-DE', '?view=battle&lang=en', 'en', 'Whole battle'],
    ['en-US', '?view=battle&lang=de', 'de', 'Ganze Schlacht'],
    ['en-US', '?view=battle&lang=xx', 'en', 'Whole battle'],
  ];
  for (const [locale, address, lang, tab] of cases) {
    const page = await open(address, locale);
    await page.getByRole('tab', { name: tab, selected: true }).waitFor();
    const name = `${locale} ${address}`;
    assert.equal(await page.evaluate(() => document.documentElement.lang), lang, name);
    assert.equal(await page.locator('#language').inputValue(), lang, name);
    // A link made now opens in the same language.
    await page.waitForFunction((code) => new URLSearchParams(location.search).get('lang') === code, lang);
    await page.close();
  }
});

test('switching the language keeps what was typed and the answer, in the new language\'s figures', limit, async () => {
  const page = await open('?view=roll');
  await page.getByLabel('Attacker die 2, High', { exact: true }).fill('8');
  await page.getByRole('tab', { name: 'Whole battle' }).click();
  await page.getByLabel('Attacking troops', { exact: true }).fill('12');
  await page.getByLabel('Defending troops', { exact: true }).fill('9');
  await page.waitForFunction(() => document.getElementById('needed-defenders-head').textContent.endsWith(' 12') &&
    document.getElementById('needed-attackers-head').textContent.endsWith(' 9'));
  await page.getByLabel('Attackers left', { exact: true }).fill('5');
  const english = await chanceShown(page);
  await page.waitForFunction(() => document.getElementById('luck-line').textContent.startsWith('The attacker was'));
  const luck = await page.locator('#luck-line').textContent();
  await page.evaluate(() => { window.notReloaded = true; });

  await page.getByLabel('Language', { exact: true }).selectOption('de');
  await page.getByRole('tab', { name: 'Ganze Schlacht', selected: true }).waitFor();
  assert.equal(await page.evaluate(() => window.notReloaded), true);
  assert.equal(await page.locator('#chance').textContent(), english.replace('.', ','));
  assert.equal(await page.getByLabel('Angreifende Truppen', { exact: true }).inputValue(), '12');
  assert.equal(await page.getByLabel('Verteidigende Truppen', { exact: true }).inputValue(), '9');
  assert.equal(await page.getByLabel('Angreifer übrig', { exact: true }).inputValue(), '5');
  // The library's sentences are read in German too, figures and all, and the chart still marks
  // the battle.
  assert.match(luck, /^The attacker was less lucky than (\d+) % of attacks\.$/);
  assert.equal(await page.locator('#luck-line').textContent(),
    luck.replace(/^The attacker was less lucky than (\d+) % of attacks\.$/, 'Der Angreifer hatte weniger Glück als bei $1 % der Angriffe.'));
  assert.match(await page.locator('#dice-summary').textContent(), /^Würfel: 3 Angreiferwürfel gegen 2 Verteidigerwürfel, zwei Truppen je Wurf\.$/);
  assert.equal(await page.locator('#ends-chart rect.marked').count(), 1);
  assert.match(await page.locator('#ends-chart figcaption').textContent(), /Ihre Schlacht/);
  await page.getByRole('tab', { name: 'Ein Wurf' }).click();
  assert.equal(await page.getByLabel('Angreiferwürfel 2, höchste Seite', { exact: true }).inputValue(), '8');
  const params = new URLSearchParams(new URL(page.url()).search);
  assert.deepEqual([params.get('lang'), params.get('attackers'), params.get('attacker')], ['de', '12', '1..6,1..8,1..6']);
  await page.close();
});

test('a German decimal comma reads as the point in the amounts added', limit, async () => {
  const page = await open('?view=roll&lang=de');
  await page.getByLabel('Zuschlag des Verteidigers auf den höchsten Würfel', { exact: true }).fill('0,5');
  const report = spawnSync(nativeProgram, ['roll', '--defender-add', '0.5,0'], { encoding: 'utf8' }).stdout;
  await page.waitForFunction((text) => document.getElementById('results').textContent === text, report);
  assert.equal(new URLSearchParams(new URL(page.url()).search).get('defender-add'), '0.5,0');
  await page.close();
});

// What the page writes for programs and its one-roll report, in the language of `lang`.
async function writtenFor(lang, locale) {
  const page = await open(`?view=battle&attackers=10&defenders=10&lang=${lang}`, locale);
  await browsers.get(locale).grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
  const written = { chance: await chanceShown(page) };
  written.losses = await page.locator('#attacker-losses').textContent();
  await page.locator('#copy-answer').click();
  await page.waitForFunction(() => document.getElementById('copy-note').textContent !== '');
  written.answerCopy = await page.evaluate(() => navigator.clipboard.readText());
  await page.locator('#tab-table').click();
  await page.locator('#table-attackers').fill('9999..10000');
  await page.locator('#table-defenders').fill('1');
  await page.waitForFunction(() => document.querySelector('#odds tbody th')?.textContent.startsWith('9'), null, { timeout: 60000 });
  written.rowHeads = await page.locator('#odds tbody th').allTextContents();
  await page.locator('#table-copy').click();
  await page.waitForFunction(() => document.getElementById('table-copy-note').textContent !== '');
  written.tableCopy = await page.evaluate(() => navigator.clipboard.readText());
  for (const kind of ['csv', 'json']) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator(`#table-${kind}`).click()]);
    written[kind] = await readFile(await download.path(), 'utf8');
  }
  const [settings] = await Promise.all([page.waitForEvent('download'), page.locator('#settings-save').click()]);
  written.settings = await readFile(await settings.path(), 'utf8');
  await page.locator('#tab-roll').click();
  await page.waitForFunction(() => document.getElementById('results').textContent !== '');
  written.report = await page.locator('#results').textContent();
  written.address = new URL(page.url()).search.replace(`lang=${lang}`, '');
  await page.close();
  return written;
}

test('German figures on screen; files, copies, the address and the one-roll report byte for byte as in English', limit, async () => {
  const english = await writtenFor('en', 'en-US');
  const german = await writtenFor('de', 'de-DE');
  assert.deepEqual([german.chance, german.losses, german.rowHeads], ['47,99 %', '6,96 Truppen', ['9.999', '10.000']]);
  assert.deepEqual([english.chance, english.losses, english.rowHeads], ['47.99 %', '6.96 troops', ['9999', '10000']]);
  for (const written of ['answerCopy', 'tableCopy', 'csv', 'json', 'settings', 'report', 'address']) {
    assert.equal(german[written], english[written], written);
  }
  assert.match(german.answerCopy, /47\.99 %/);
});

test('the sentences of the answers read in German in every view, as the window words them', limit, async () => {
  const page = await open('?view=plan&lang=de', 'de-DE');
  await page.waitForFunction(() => document.querySelectorAll('#plan-steps li .advice').length === 3);
  const steps = await page.locator('#plan-steps li').allTextContents();
  assert.match(steps[0], /^Tor von Norden aus \(erobert: .+\)nach der Eroberung von Tor alle Truppen aus Norden bis auf eine nachrücken/);
  assert.equal(await page.locator('#plan-example option[value="chain-of-three"]').textContent(), 'Eine Kette aus drei Gebieten');

  await page.getByRole('tab', { name: 'Tabelle' }).click();
  await page.waitForFunction(() => document.getElementById('table-dice-summary').textContent !== '');
  assert.equal(await page.locator('#table-dice-summary').textContent(),
    'Würfel: 3 Angreiferwürfel gegen 2 Verteidigerwürfel, zwei Truppen je Wurf.');

  await page.getByRole('tab', { name: 'Ganze Schlacht' }).click();
  await page.getByLabel('Angreifende Truppen', { exact: true }).fill('2.5');
  await page.waitForFunction(() => document.getElementById('attackers-message').textContent !== '');
  // What was typed is quoted as typed, not as a German figure.
  assert.equal(await page.locator('#attackers-message').textContent(),
    'Die angreifenden Truppen müssen eine ganze Zahl von 1 bis 10000 sein, nicht „2.5“.');
  await page.close();
});

test('no page wrote an error or a warning to the console', () => {
  assert.deepEqual(consoleProblems, []);
});
