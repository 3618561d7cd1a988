// The Web Worker that works out every answer of the page, so that the page never stalls. It
// says {ready, library: {presets}} once its module is loaded, or {loadFailed: reason}; then it
// takes {id, kind, ...} messages and answers {id, progress} while it works, then {id, answer},
// or {id, failed: reason} when the call threw. The page words the reasons (engine-client.js).
import createQuarnOdds from './quarn-odds.mjs';

// What went wrong, in a few words: an error's message, or whatever was thrown ('' for nothing).
function reasonOf(error) {
  return String(error?.message ?? error ?? '').trim().replace(/\.$/, '');
}

let module = null;
createQuarnOdds().then((loaded) => {
  module = loaded;
  self.postMessage({ ready: true, library: { presets: loaded.presets() } });
}, (error) => {
  self.postMessage({ loadFailed: reasonOf(error) });
});

self.onmessage = ({ data }) => {
  const report = (fraction) => self.postMessage({ id: data.id, progress: fraction });
  const answers = {
    roll: () => module.answerRoll(data.dice),
    battle: () => module.answerBattle(data.texts, data.dice, report),
    boxes: () => module.diceBoxes(data.dice),
    luck: () => module.answerLuck(data.texts, data.dice, data.outcome),
    answerText: () => module.battleAnswerText(data.texts, data.dice, data.outcome),
    table: () => module.answerTable(data.texts, data.dice, report),
    command: () => module.runCommandLine(data.args),
    readSettings: () => module.readSettings(data.bytes, data.fileName),
    writeSettings: () => module.writeSettings(data.settings),
    preset: () => module.presetDice(data.name),
    'plan-examples': () => module.planExamples(),
    'plan-read': () => module.readPlanFields(data.fields),
    'plan-file': () => module.readPlanFile(data.bytes, data.name),
    plan: () => module.answerPlan(data.fields, report),
    'play-turn': () => module.playTurn(data.fields, data.text),
    'play-position': () => module.answerPlayPosition(data.fields, data.text, report),
    'play-moved': () => module.playChanceMoved(data.goal, data.before, data.after),
    hold: () => module.answerHold(data.fields, data.their, report),
  };
  try {
    self.postMessage({ id: data.id, answer: answers[data.kind]() });
  } catch (thrown) {
    self.postMessage({ id: data.id, failed: reasonOf(thrown) });
  }
};
