// The Whole battle view: the chance of conquest, the expected losses, the troops needed and
// the two charts of an attack fought to the end on the dice of the One roll view. Every figure
// and word comes from the battle library through the module; this view only places them, in
// the language in use (language.js).
import { diceObject, rulesObject } from './state.js';
import { clearText, figure, libraryWords, onLanguageChange, showText, tr, wordsOf } from './language.js';
import { chartFile, clearChart, drawCurve, drawOutcomes } from './charts.js';
import { saveFile } from './save-file.js';

const recomputeDelay = 250; // milliseconds after the last key, as the desktop view waits
const progressDelay = 300; // show progress only for work that is not done at once
const fields = ['attackers', 'defenders', 'stop-at'];
const luckFields = { attackerLeft: 'attacker-left', defenderLeft: 'defender-left', conquered: 'conquered' };
const luckPrompt = () => tr('Enter the troops left after your battle to see how lucky it was.');

export class BattleView {
  constructor(engine, onStateChange) {
    this.engine = engine;
    this.onStateChange = onStateChange;
    this.form = document.getElementById('battle-form');
    this.message = document.getElementById('battle-message');
    this.figures = document.getElementById('figures');
    this.progress = document.getElementById('progress');
    this.progressBar = document.getElementById('progress-bar');
    this.retry = document.getElementById('battle-retry');
    this.timer = 0;
    this.progressTimer = 0;
    this.state = null;
    this.shownQuestion = null;
    this.form.addEventListener('input', () => this.changed());
    this.form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.changed(0);
    });
    document.getElementById('cancel').addEventListener('click', () => this.cancel());
    this.retry.addEventListener('click', () => this.schedule());
    this.luckLine = document.getElementById('luck-line');
    showText(this.luckLine, luckPrompt);
    document.getElementById('luck').addEventListener('input', () => this.judgeLuck());
    this.shown = null; // {question, request, answer}
    document.getElementById('copy-answer').addEventListener('click', () => this.copy());
    for (const button of document.querySelectorAll('[data-chart]')) {
      button.addEventListener('click', async () => {
        const { chart, kind } = button.dataset;
        const file = await chartFile(document.getElementById(chart), kind);
        if (file) saveFile(file, `quarn-odds-${chart}.${kind}`);
      });
    }
    this.figures.classList.add('blank');
    onLanguageChange(() => this.redraw());
  }

  // The answer shown, drawn again in the language in use; the sentences under it are
  // showText's.
  redraw() {
    if (!this.shown) return;
    this.showAnswer(this.shown.request, this.shown.answer);
    this.drawOutcomes(this.marked ?? null);
  }

  /// Puts a state's counts into the boxes and notes its dice.
  show(state) {
    this.state = { ...state };
    for (const field of fields) document.getElementById(field).value = state[field];
    this.showSwitches();
  }

  /// Notes new dice; the line that sums them up comes with the next answer.
  showDice(state) {
    this.state = { ...this.state, ...state };
    this.showSwitches();
  }

  // The three switches of the rules, as the state holds them: troops 3, ties to the attacker,
  // balanced.
  showSwitches() {
    const s = this.state;
    document.getElementById('every-pair').checked = String(s.troops).trim() === '3';
    document.getElementById('ties-attacker').checked = String(s.ties).trim() === 'attacker';
    document.getElementById('balanced').checked = String(s.balanced).trim() === '1';
  }

  read() {
    const state = {};
    for (const field of fields) state[field] = document.getElementById(field).value;
    // Every pair compared is troops 3; turned off, the calculator's two troops (or its one).
    const everyPair = document.getElementById('every-pair').checked;
    const troops = String(this.state?.troops ?? '2');
    state.troops = everyPair ? '3' : troops.trim() === '3' ? '2' : troops;
    state.ties = document.getElementById('ties-attacker').checked ? 'attacker' : 'defender';
    state.balanced = document.getElementById('balanced').checked ? '1' : '0';
    return state;
  }

  changed(delay = recomputeDelay) {
    this.state = { ...this.state, ...this.read() };
    this.onStateChange(this.read());
    this.schedule(delay);
  }

  /// Works the battle out after `delay` milliseconds unless asked again meanwhile.
  schedule(delay = 0) {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.compute(), delay);
  }

  /// Whether the figures shown answer the current state.
  get current() {
    return this.shownQuestion === JSON.stringify(this.question());
  }

  question() {
    const s = this.state;
    return {
      texts: { attackers: s.attackers, defenders: s.defenders, stopAt: s['stop-at'], ...rulesObject(s) },
      dice: diceObject(s),
    };
  }

  async compute() {
    const question = this.question();
    this.figures.classList.add('stale');
    clearTimeout(this.progressTimer);
    this.progressTimer = setTimeout(() => { this.progress.hidden = false; }, progressDelay);
    this.progressBar.value = 0;
    const answer = await this.engine.ask('battle', question, (fraction) => {
      this.progressBar.value = fraction;
    });
    if (answer === null) return; // replaced by a newer question, or cancelled
    this.stopProgress();
    this.clearFieldMessages();
    if (answer.error) {
      this.showFailure(answer.error);
      return;
    }
    this.shownQuestion = JSON.stringify(question);
    showText(document.getElementById('dice-summary'), () => libraryWords(answer.diceLine ?? ''));
    if (answer.answer) {
      clearText(this.message);
      clearText(document.getElementById('copy-note'));
      this.shown = { question, request: answer.request, answer: answer.answer };
      this.showAnswer(answer.request, answer.answer);
      this.judgeLuck();
    } else {
      this.showProblem(answer);
    }
  }

  stopProgress() {
    clearTimeout(this.progressTimer);
    this.progress.hidden = true;
    this.figures.classList.remove('stale');
  }

  cancel() {
    this.engine.cancel();
    this.stopProgress();
    this.shownQuestion = null;
    this.retry.hidden = true;
    this.figures.classList.add('blank');
    this.message.classList.add('note');
    showText(this.message, () => tr('Cancelled. Press Calculate to work the battle out.'));
  }

  /// The calculator failed: says so and offers to try again, keeping what was typed.
  showFailure(sentence) {
    this.shownQuestion = null;
    this.blankFigures();
    showText(this.message, () => wordsOf(sentence));
    this.retry.hidden = false;
  }

  blankFigures() {
    this.shown = null;
    this.figures.classList.add('blank');
    for (const chart of ['ends-chart', 'curve-chart']) clearChart(document.getElementById(chart));
    document.querySelector('#needed tbody').replaceChildren();
  }

  /// Judges the outcome typed in How lucky? against the battle shown, and marks it on the chart.
  async judgeLuck() {
    const shown = this.shown;
    if (!shown) return;
    if (this.engine.busy) {
      // A battle being worked out judges the luck once shown; a luck being judged, again.
      this.judgeAgain = this.judging;
      return;
    }
    const outcome = this.outcomeTexts();
    this.luckLine.classList.remove('problem');
    if (Object.values(outcome).every((text) => text.trim() === '')) {
      showText(this.luckLine, luckPrompt);
      this.drawOutcomes(null);
      return;
    }
    this.judging = true;
    const reply = await this.engine.ask('luck', { ...shown.question, outcome });
    this.judging = false;
    if (this.judgeAgain) {
      this.judgeAgain = false;
      this.judgeLuck();
      return;
    }
    if (reply === null || shown !== this.shown) return;
    if (reply.luck) {
      const { sentence, marked } = reply.luck;
      showText(this.luckLine, () => (marked === null
        ? `${libraryWords(sentence)} ${tr('It is too unlikely to show on the chart.')}` : libraryWords(sentence)));
      this.drawOutcomes(marked);
      return;
    }
    this.luckLine.classList.add('problem');
    showText(this.luckLine, () => wordsOf(reply.error ?? reply.problem?.message ?? reply.failure));
    this.drawOutcomes(null);
  }

  /// Copies the answer shown as the library writes it (the window's Edit > Copy), its luck with
  /// it when one is judged.
  async copy() {
    const shown = this.shown;
    const note = document.getElementById('copy-note');
    if (!shown || this.engine.busy) return;
    const reply = await this.engine.ask('answerText', { ...shown.question, outcome: this.outcomeTexts() });
    if (!reply?.text) {
      showText(note, () => wordsOf(reply?.error ?? reply?.problem?.message ?? reply?.failure));
      return;
    }
    try {
      await navigator.clipboard.writeText(reply.text); // as the library writes it, in English
      showText(note, () => tr('Copied.'));
    } catch (error) {
      showText(note, () => tr('The answer could not be copied: {reason}', { reason: error.message }));
    }
  }

  outcomeTexts() {
    const outcome = {};
    for (const [name, id] of Object.entries(luckFields)) outcome[name] = document.getElementById(id).value;
    return outcome;
  }

  drawOutcomes(marked) {
    this.marked = marked;
    if (this.shown) drawOutcomes(document.getElementById('ends-chart'), this.shown.answer.chart, marked);
  }

  clearFieldMessages() {
    this.retry.hidden = true;
    this.message.classList.remove('note');
    for (const field of fields) {
      document.getElementById(field).removeAttribute('aria-invalid');
      clearText(document.getElementById(`${field}-message`));
    }
  }

  /// Blanks the figures and shows what is wrong: by its box when it is one of the view's, under
  /// the form otherwise (the dice, or an engine that cannot fight the battle).
  showProblem({ problem, failure }) {
    this.blankFigures();
    if (problem && fields.includes(problem.field)) {
      document.getElementById(problem.field).setAttribute('aria-invalid', 'true');
      showText(document.getElementById(`${problem.field}-message`), () => libraryWords(problem.message));
      clearText(this.message);
      return;
    }
    showText(this.message, () => libraryWords(problem ? problem.message : failure));
  }

  showAnswer(request, answer) {
    const chain = request.defenders;
    const isChain = chain.length > 1;
    const text = (id, words) => { document.getElementById(id).textContent = words; };
    this.figures.classList.remove('blank');
    text('chance-caption', libraryWords(answer.caption));
    text('chance', figure(answer.chanceText));
    text('attacker-losses', tr('{losses} troops', { losses: figure(answer.attackerLossesText) }));
    text('defender-losses', tr('{losses} troops', { losses: figure(answer.defenderLossesText) }));

    text('needed-attackers-head', libraryWords(answer.neededHeaders[1]));
    text('needed-defenders-head', libraryWords(answer.neededHeaders[2]));
    // A chain's defenders needed are those of one territory, which the header has no room for.
    document.getElementById('needed-defenders-head').title =
      isChain ? tr('The fewest defenders of one territory that hold against the attack') : '';
    const rows = answer.troopsNeeded.map(({ chanceText, attackersText, defendersText }) => {
      const row = document.createElement('tr');
      const head = document.createElement('th');
      head.scope = 'row';
      head.textContent = figure(chanceText);
      row.append(head);
      for (const words of [attackersText, defendersText]) {
        const cell = document.createElement('td');
        cell.textContent = libraryWords(words);
        row.append(cell);
      }
      return row;
    });
    document.querySelector('#needed tbody').replaceChildren(...rows);
    drawOutcomes(document.getElementById('ends-chart'), answer.chart);
    drawCurve(document.getElementById('curve-chart'), answer.curve,
      tr('Your attack, {attackers} troops: {chance}', { attackers: request.attackers, chance: figure(answer.chanceText) }));
  }
}
