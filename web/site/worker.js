// The Web Worker that works out every answer of the page, so that the page never stalls. It
// takes {id, kind, ...} messages and answers {id, progress} while it works, then {id, answer}.
import createQuarnOdds from './quarn-odds.mjs';

const modulePromise = createQuarnOdds();
const neededChances = ['0.5', '0.75', '0.9', '0.95', '0.99'];

function run(module, args) {
  return module.runCommandLine(args);
}

// One line of the command line's standard error, without the program's name.
function failureOf(result) {
  return { status: result.status, message: result.err.trim().replace(/^quarn-odds-cli: /, '') };
}

function answerRoll(module, { dice }) {
  const result = run(module, ['roll', ...dice]);
  return result.status === 0 ? { report: result.out } : { failure: failureOf(result) };
}

function answerBattle(module, { attackers, defenders, stopAt, dice, diceObject }, report) {
  const steps = 2 + 2 * neededChances.length;
  let done = 0;
  const step = () => report(++done / steps);
  const battle = run(module, ['battle', '--attackers', attackers, '--defenders', defenders,
    '--stop-at', stopAt, ...dice, '--json']);
  if (battle.status !== 0) return { failure: failureOf(battle) };
  const result = JSON.parse(battle.out);
  step();
  const needed = [];
  for (const chance of neededChances) {
    const toConquer = run(module, ['needed', '--defenders', defenders, '--chance', chance,
      '--stop-at', stopAt, ...dice, '--json']);
    if (toConquer.status !== 0) return { failure: failureOf(toConquer) };
    step();
    const toHold = run(module, ['needed', '--attackers', attackers, '--chance', chance,
      '--stop-at', stopAt, ...dice, '--json']);
    if (toHold.status !== 0) return { failure: failureOf(toHold) };
    step();
    needed.push({
      chance: Number(chance),
      attackers: JSON.parse(toConquer.out).attackers,
      defenders: JSON.parse(toHold.out).defenders,
    });
  }
  // Every army from 1 to twice the chosen one, or a fifth past the army needed for 99 %.
  const largest = 10000;
  const for99 = needed[needed.length - 1].attackers ?? largest;
  const maxAttackers = Math.min(largest, Math.max(2 * result.attackers, Math.ceil(1.2 * for99)));
  const curve = module.conquestChanceByAttackers(diceObject, result.defenders, result.stopAt,
    maxAttackers);
  if (curve.error) return { failure: { status: 1, message: curve.error } };
  step();
  return { result, needed, conquestByAttackers: curve.chances };
}

self.onmessage = async ({ data }) => {
  const module = await modulePromise;
  const report = (fraction) => self.postMessage({ id: data.id, progress: fraction });
  let answer;
  if (data.kind === 'roll') {
    answer = answerRoll(module, data);
  } else if (data.kind === 'battle') {
    answer = answerBattle(module, data, report);
  } else {
    answer = { failure: { status: 2, message: `unknown question ${data.kind}` } };
  }
  self.postMessage({ id: data.id, answer });
};
