// The module quarn-odds.mjs against the native quarn-odds-cli: the same arguments must give the
// same exit status and the same bytes on standard output and standard error.
// QUARN_WEB_SITE: the built site (scripts/web.sh build); QUARN_ODDS_CLI: the native program.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { test } from 'node:test';
import { loadQuarnOdds } from './load-module.mjs';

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
    assert.deepEqual(module.answerBattle(texts, dice, undefined), { problem: { field, message: sentence } });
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
  assert.equal(module.diceBoxes({ troops: '3' }).problem.field, 'troops');
});
