// The Web Worker that works out every answer of the page, so that the page never stalls. It
// takes {id, kind, ...} messages and answers {id, progress} while it works, then {id, answer}.
import createQuarnOdds from './quarn-odds.mjs';

const modulePromise = createQuarnOdds();

// The command line's line on standard error without the program's name, and the option it
// names, if any: "--attackers: The attacking troops must be ..." gives {option, message}.
function failureOf(result) {
  const line = result.err.trim().replace(/^quarn-odds-cli: /, '');
  const named = /^--([a-z-]+): (.*)$/.exec(line);
  return {
    status: result.status,
    field: named ? named[1] : null,
    message: named ? named[2] : line,
  };
}

function answerRoll(module, { dice }) {
  const result = module.runCommandLine(['roll', ...dice]);
  return result.status === 0 ? { report: result.out } : { failure: failureOf(result) };
}

function answerBattle(module, { texts, dice }, report) {
  return module.answerBattle(texts, dice, report);
}

self.onmessage = async ({ data }) => {
  const module = await modulePromise;
  const report = (fraction) => self.postMessage({ id: data.id, progress: fraction });
  const answers = {
    roll: () => answerRoll(module, data),
    battle: () => answerBattle(module, data, report),
    boxes: () => module.diceBoxes(data.dice),
    'plan-examples': () => module.planExamples(),
    'plan-read': () => module.readPlanFields(data.fields),
    'plan-file': () => module.readPlanFile(data.bytes, data.name),
    plan: () => module.answerPlan(data.fields, report),
  };
  const answer = answers[data.kind]();
  self.postMessage({ id: data.id, answer });
};
