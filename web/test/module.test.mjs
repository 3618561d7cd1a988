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

for (const [name, args] of questions) {
  test(name, () => {
    const native = spawnSync(nativeProgram, args, { encoding: 'utf8' });
    assert.equal(native.error, undefined, `${nativeProgram} did not run`);
    const web = module.runCommandLine(args);
    assert.deepEqual(web, { status: native.status, out: native.stdout, err: native.stderr });
  });
}

test('the curve of conquest by attackers meets the battle\'s chance', () => {
  const dice = { attacker: '1..6,1..6,1..6', troops: '2' };
  const { chances } = module.conquestChanceByAttackers(dice, [5, 3], 1, 30);
  assert.equal(chances.length, 31);
  const battle = JSON.parse(module.runCommandLine(
    ['battle', '--attackers', '30', '--defenders', '5,3', '--attacker', '1..6,1..6,1..6', '--json']).out);
  // Worked out backwards rather than forwards: equal up to rounding.
  assert.ok(Math.abs(chances[30] - battle.winProbability) < 1e-12);
  assert.equal(chances[0], 0);
  // Bad dice: the command line's own message.
  const native = spawnSync(nativeProgram, ['battle', '--attackers', '10', '--defenders', '5',
    '--attacker', '1..6,x'], { encoding: 'utf8' });
  assert.deepEqual(module.conquestChanceByAttackers({ attacker: '1..6,x' }, [5], 1, 10),
    { error: native.stderr.trim().replace(/^quarn-odds-cli: /, '') });
});
