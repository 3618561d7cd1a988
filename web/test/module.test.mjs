// The module quarn-odds.mjs against the native quarn-odds-cli: the same arguments must give the
// same exit status and the same bytes on standard output and standard error.
// QUARN_WEB_SITE: the built site (scripts/web.sh build); QUARN_ODDS_CLI: the native program.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { test } from 'node:test';
import { loadQuarnOdds } from './load-module.mjs';
import { inEnglish } from './english.mjs';

const site = process.env.QUARN_WEB_SITE ?? 'build/web/site';
const nativeProgram = process.env.QUARN_ODDS_CLI ?? 'build/release/app/quarn-odds-cli';
const module = await loadQuarnOdds(site);

const questions = [
  ['roll on the opening dice', ['roll']],
  ['roll as JSON', ['roll', '--json']],
  ['roll of four attacker dice with amounts and one troop',
    ['roll', '--attacker', '1..6,1..8,2..6,1..4', '--defender', '1..6,1..6,1..6',
      '--attacker-add', '1,0', '--defender-add', '0.5,-1', '--troops', '1']],
  ['roll of a die of 1..1000', ['roll', '--attacker', '1..1000', '--json']],
  ['roll with fractions and blanks as the boxes read them', ['roll', '--defender', ' 1.5..6.7,2..5']],
  ['roll whose counting overflows', ['roll', '--defender', '1..99999']],
  ['roll without a die in use', ['roll', '--attacker', 'none']],
  ['battle of ten against ten', ['battle', '--attackers', '10', '--defenders', '10']],
  ['battle as JSON with every remaining count', ['battle', '--attackers', '25', '--defenders', '18', '--json']],
  ['battle that stops early', ['battle', '--attackers', '30', '--defenders', '12', '--stop-at', '6', '--json']],
  ['battle on one-troop rolls of other dice',
    ['battle', '--attackers', '15', '--defenders', '9', '--attacker', '1..8,1..8', '--troops', '1', '--json']],
  ['battle of a thousand against a thousand', ['battle', '--attackers', '1000', '--defenders', '1000', '--json']],
  ['chain of territories', ['battle', '--attackers', '20', '--defenders', '5, 3, 2']],
  ['chain as JSON', ['battle', '--attackers', '40', '--defenders', '5,3,2,8,1', '--json']],
  ['attackers needed for a chain', ['needed', '--defenders', '5,3,2', '--chance', '0.9']],
  ['attackers needed against ten thousand', ['needed', '--defenders', '10000', '--chance', '0.99', '--json']],
  ['defenders needed to hold', ['needed', '--attackers', '50', '--chance', '0.75', '--json']],
  ['no army is enough', ['needed', '--attackers', '10000', '--chance', '1', '--json']],
  ['attackers out of range', ['battle', '--attackers', '0', '--defenders', '3']],
  ['malformed chain', ['battle', '--attackers', '10', '--defenders', '5,,3']],
  ['chance outside 0..1', ['needed', '--defenders', '5', '--chance', '1.5']],
  ['a die without a roll', ['battle', '--attackers', '10', '--defenders', '5', '--attacker', '6..1']],
  ['unknown command', ['fly']],
  ['help', ['--help']],
  ['version', ['--version']],
];

function runNative(args) {
  const run = spawnSync(nativeProgram, args, { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

for (const [name, args] of questions) {
  test(name, () => {
    const native = spawnSync(nativeProgram, args, { encoding: 'utf8' });
    assert.equal(native.error, undefined, `${nativeProgram} did not run`);
    const web = module.runCommandLine(args);
    assert.deepEqual(web, { status: native.status, out: native.stdout, err: native.stderr });
  });
}

const openingDice = { attacker: '1..6,1..6,1..6', defender: '1..6,1..6', attackerAdd: '0,0', defenderAdd: '0,0', troops: '2' };

test('the whole-battle answer agrees with the command line', () => {
  const fractions = [];
  const { request, answer } = module.answerBattle({ attackers: '25', defenders: ' 5, 3, 2 ', stopAt: '2' },
    openingDice, (fraction) => fractions.push(fraction));
  assert.deepEqual(request, { attackers: 25, defenders: [5, 3, 2], stopAt: 2 });
  const battle = JSON.parse(runNative(['battle', '--attackers', '25', '--defenders', '5,3,2', '--stop-at', '2', '--json']));
  assert.equal(answer.winProbability, battle.winProbability);
  assert.deepEqual(answer.conqueredProbabilities, battle.conqueredProbabilities);
  assert.equal(answer.attackerLossesText, battle.expectedAttackerLosses.toFixed(2));
  const rows = answer.troopsNeeded.map(({ chanceText, attackers, defenders }) => [chanceText, attackers, defenders]);
  const expected = ['0.5', '0.75', '0.9', '0.95', '0.99'].map((chance) => [
    `${Number(chance) * 100} %`,
    JSON.parse(runNative(['needed', '--defenders', '5,3,2', '--chance', chance, '--stop-at', '2', '--json'])).attackers,
    JSON.parse(runNative(['needed', '--attackers', '25', '--chance', chance, '--stop-at', '2', '--json'])).defenders,
  ]);
  assert.deepEqual(rows, expected);
  assert.ok(Math.abs(answer.conquestByAttackers[25] - battle.winProbability) < 1e-12);
  assert.ok(Math.abs(answer.endings.reduce((sum, end) => sum + end.chance, 0) - 1) < 1e-12);
  assert.ok(fractions.length > 0 && fractions.every((f, i) => f <= 1 && (i === 0 || f > fractions[i - 1])));
});

const problems = [
  ['attackers out of range', { attackers: '0', defenders: '3', stopAt: '1' }, openingDice,
    'attackers', ['battle', '--attackers', '0', '--defenders', '3']],
  ['malformed chain', { attackers: '10', defenders: '5,,3', stopAt: '1' }, openingDice,
    'defenders', ['battle', '--attackers', '10', '--defenders', '5,,3']],
  ['stop-at that is no number', { attackers: '10', defenders: '3', stopAt: 'x' }, openingDice,
    'stop-at', ['battle', '--attackers', '10', '--defenders', '3', '--stop-at', 'x']],
  ['malformed dice', { attackers: '10', defenders: '3', stopAt: '1' }, { ...openingDice, attacker: '1..6,x' },
    'attacker', ['battle', '--attackers', '10', '--defenders', '3', '--attacker', '1..6,x']],
];
for (const [name, texts, dice, field, args] of problems) {
  test(`a problem is named by its field: ${name}`, () => {
    const native = spawnSync(nativeProgram, args, { encoding: 'utf8' });
    const sentence = native.stderr.trim().replace(/^quarn-odds-cli: --[a-z-]+: /, '');
    const { problem } = module.answerBattle(texts, dice, undefined);
    assert.equal(typeof problem.message.key, 'string'); // a message, for the page to render
    assert.deepEqual(inEnglish(problem), { field, message: sentence });
  });
}

test('dice options read into the calculator\'s boxes', () => {
  const { boxes } = module.diceBoxes({ attacker: '3d8', defender: '1.5..6', defenderAdd: '1', troops: '1' });
  assert.deepEqual(boxes.attacker.map(({ use, low, high }) => [use, low, high]),
    [[true, '1', '8'], [true, '1', '8'], [true, '1', '8'], [false, '1', '6']]);
  assert.deepEqual(boxes.defender.slice(0, 2).map(({ use, low, high }) => [use, low, high]),
    [[true, '1.5', '6'], [false, '1', '6']]);
  assert.deepEqual(boxes.defenderAdd, ['1', '0']);
  assert.equal(boxes.troops, 1);
  assert.equal(module.diceBoxes({ troops: '4' }).problem.field, 'troops');
  // Troops 3 is every pair compared, a rule of whole battles: the calculator's two troops.
  assert.equal(module.diceBoxes({ troops: '3' }).boxes.troops, 2);
});

// The chance of every outcome the chart's bar holds, from the command line's JSON of the battle.
function barChanceFromBattle(battle, bar) {
  let chance = 0;
  for (let conquered = bar.firstConquered; conquered <= bar.lastConquered; ++conquered) {
    for (let troops = bar.firstTroops; troops <= bar.lastTroops; ++troops) {
      if (battle.defenders.length > 1) chance += battle.attackerEnds[conquered][troops] ?? 0;
      else if (bar.side === 'defender') chance += battle.defenderRemaining[troops];
      else chance += battle.attackerEnds[1][troops];
    }
  }
  return chance;
}

const charted = [
  ['one territory of a hundred, many bars merged', '100', '100'],
  ['a chain, a bar for each territory and troops', '40', '5,3,2'],
  ['one territory the attacker nearly always takes', '30', '2'],
];
for (const [name, attackers, defenders] of charted) {
  test(`the chart's bars hold the battle's outcomes, each of one side: ${name}`, () => {
    const { answer } = module.answerBattle({ attackers, defenders, stopAt: '1' }, openingDice, undefined);
    const battle = JSON.parse(runNative(['battle', '--attackers', attackers, '--defenders', defenders, '--json']));
    const { bars, isChain } = answer.chart;
    const territories = battle.defenders.length;
    assert.equal(isChain, territories > 1);
    assert.ok(bars.length > 0 && bars.length <= 240);
    let shown = 0;
    for (const bar of bars) {
      const conquersAll = bar.firstConquered === territories;
      assert.equal(bar.side, conquersAll ? 'attacker' : 'defender', bar.label.english);
      assert.equal(bar.lastConquered === territories, conquersAll, `${bar.label.english} mixes sides`);
      assert.ok(Math.abs(bar.chance - barChanceFromBattle(battle, bar)) < 1e-12, bar.label.english);
      shown += bar.chance;
    }
    // All but the few outcomes the note names are shown.
    assert.ok(1 - shown <= 1e-6 + 1e-12);
    assert.equal(answer.chart.note.english === '', 1 - shown < 1e-15);
    assert.equal(answer.curve.chosenChance, answer.conquestByAttackers[Number(attackers)]);
    assert.ok(Math.abs(answer.curve.chosenChance - battle.winProbability) < 1e-12);
    assert.ok(answer.curve.attackers.includes(Number(attackers)));
    answer.curve.attackers.forEach((a, i) => assert.equal(answer.curve.chances[i], answer.conquestByAttackers[a]));
  });
}

test('the words beside the figures are the library\'s: the dice line and an army no size is enough for', () => {
  const dice = { attacker: '3d8', defender: '1..6', troops: '1' };
  assert.equal(module.answerBattle({ attackers: '0', defenders: '3', stopAt: '1' }, dice, undefined).diceLine.english,
    'Dice: 3 attacker dice against 1 defender die, one troop a roll.');
  assert.equal(module.answerBattle({ attackers: '5', defenders: '3', stopAt: '1' }, { attacker: '1..6,x' }, undefined).diceLine, null);
  const hopeless = { attacker: '1..1', defender: '6..6' };
  const { answer } = module.answerBattle({ attackers: '3', defenders: '3', stopAt: '1' }, hopeless, undefined);
  const rows = answer.troopsNeeded.map(({ attackersText, defendersText }) => inEnglish([attackersText, defendersText]));
  assert.deepEqual(rows, Array(5).fill(['more than 10000', '1']));
  assert.match(runNative(['needed', '--defenders', '3', '--chance', '0.5', '--attacker', '1..1', '--defender', '6..6']),
    / 10000\n$/);
});

// The one-roll question as the roll view asks it, against the command line's roll.
const rolls = [
  ['the opening dice', {}, []],
  ['four attacker dice with amounts and one troop',
    { attacker: '1..6,1..8,2..6,1..4', defender: '1..6,1..6,1..6', attackerAdd: '1,0', defenderAdd: '0.5,-1', troops: '1' },
    ['--attacker', '1..6,1..8,2..6,1..4', '--defender', '1..6,1..6,1..6', '--attacker-add', '1,0',
      '--defender-add', '0.5,-1', '--troops', '1']],
  ['a die whose Low is above its High', { defender: '1..6,7..6' }, ['--defender', '1..6,7..6'], 'defender'],
  ['an amount that is no number', { attackerAdd: 'x' }, ['--attacker-add', 'x'], 'attacker-add'],
  ['troops that are neither 1 nor 2', { troops: '4' }, ['--troops', '4'], 'troops'],
  // Every pair compared (troops 3) is a rule of whole battles: the calculator's two troops, as
  // the command line's roll takes a settings file's troops 3.
  ['troops 3 of whole battles, as the calculator\'s two', { troops: '3' }, []],
  ['a count that overflows', { defender: '1..99999' }, ['--defender', '1..99999']],
];
for (const [name, dice, args, field] of rolls) {
  test(`the roll call answers as the command line's roll: ${name}`, () => {
    const native = spawnSync(nativeProgram, ['roll', ...args], { encoding: 'utf8' });
    const sentence = native.stderr.trim().replace(/^quarn-odds-cli: (--[a-z-]+: )?/, '');
    const expected = native.status === 0 ? { report: native.stdout }
      : field ? { problem: { field, message: sentence } } : { failure: sentence };
    assert.deepEqual(inEnglish(module.answerRoll(dice)), expected);
  });
}

// How lucky an attacker was, against the command line's luck; [name, attackers, defenders,
// attacker left, defender left, conquered].
const lucks = [
  ['a conquest of one territory', '10', '10', '5', '', ''],
  ['a territory that held', '10', '10', '1', '3', ''],
  ['a chain conquered', '40', '5,3,2', '12', '', ''],
  ['a chain that stopped in its second territory', '20', '5,3,2', '1', '2', '1'],
  ['a troop count that is no number', '10', '10', 'five', '', ''],
  ['an outcome that cannot happen', '10', '10', '5', '3', ''],
];
for (const [name, attackers, defenders, attackerLeft, defenderLeft, conquered] of lucks) {
  test(`luck is judged as the command line judges it: ${name}`, () => {
    const args = ['luck', '--attackers', attackers, '--defenders', defenders, '--attacker-left', attackerLeft];
    if (defenderLeft) args.push('--defender-left', defenderLeft);
    if (conquered) args.push('--conquered', conquered);
    const text = spawnSync(nativeProgram, args, { encoding: 'utf8' });
    const json = spawnSync(nativeProgram, [...args, '--json'], { encoding: 'utf8' });
    const texts = { attackers, defenders, stopAt: '1' };
    // The luck of the battle answered last, and of one never answered.
    module.answerBattle(texts, openingDice, undefined);
    for (const asked of [texts, { ...texts, stopAt: ' 1' }]) {
      const reply = module.answerLuck(asked, openingDice, { attackerLeft, defenderLeft, conquered });
      if (json.status !== 0) {
        const sentence = json.stderr.trim().replace(/^quarn-odds-cli: (--([a-z-]+): )?/, '');
        const field = /^quarn-odds-cli: --([a-z-]+): /.exec(json.stderr)?.[1];
        assert.deepEqual(inEnglish(reply), field ? { problem: { field, message: sentence } } : { failure: sentence });
        continue;
      }
      const expected = JSON.parse(json.stdout);
      const { luck } = reply;
      for (const key of ['betterProbability', 'sameProbability', 'worseProbability', 'percentile']) {
        assert.equal(luck[key], expected[key], key);
      }
      assert.equal(luck.sentence.english, text.stdout.trim().split('\n').at(-1).replace(/%/g, ' %'));
      // The marked bar holds the outcome.
      const { chart } = module.answerBattle(texts, openingDice, undefined).answer;
      const bar = chart.bars[luck.marked];
      const territories = expected.defenders.length;
      const troops = territories === 1 && expected.conquered === 0 ? expected.defenderLeft : expected.attackerLeft;
      assert.ok(bar.firstConquered <= expected.conquered && expected.conquered <= bar.lastConquered, bar.label.english);
      assert.ok(bar.firstTroops <= troops && troops <= bar.lastTroops, bar.label.english);
    }
  });
}
