// "Hold the region" in the Plan view: the same table read from the defender's side (the rows
// marked yours are held, their own defender dice theirs to defend with), with the opponent's
// reinforcements, answered in the worker (the module's answerHold): the chance of keeping every
// territory, the answer's sentence, both placements drawn on the region with the opponent's
// first attack as an arrow, the next best placements and Copy. Every figure and sentence comes
// from the module; the address keeps the question (side=hold&their=N).
import { drawRegion } from './plan-drawing.js';
import { clearText, figure, libraryWords, onLanguageChange, showText, tr, wordsOf } from './language.js';

const progressDelay = 300; // show progress only for work that is not done at once
const byId = (id) => document.getElementById(id);

export class HoldView {
  /// `engine` answers; `view` is the Plan view, whose table, messages and progress this shares;
  /// `onStateChange({side, their})` keeps the address.
  constructor(engine, view, onStateChange) {
    this.engine = engine;
    this.view = view;
    this.onStateChange = onStateChange;
    this.question = byId('plan-question');
    this.their = byId('plan-their-reinforcements');
    this.figures = byId('hold-figures');
    this.drawing = byId('hold-drawing');
    this.region = null;
    this.answer = null;
    this.progressTimer = 0;
    this.question.addEventListener('change', () => {
      this.showQuestion();
      this.remember();
      this.view.changed(0);
    });
    this.their.addEventListener('input', () => this.remember());
    byId('hold-copy').addEventListener('click', () => this.copy());
    new ResizeObserver(() => this.redraw()).observe(this.drawing);
    onLanguageChange(() => {
      if (this.answer) this.showAnswer(this.region, this.answer);
    });
  }

  /// Whether the view asks "Hold the region".
  get active() {
    return this.question.value === 'hold';
  }

  /// Takes the question from the address.
  show(state) {
    this.question.value = state.side === 'hold' ? 'hold' : 'take';
    this.their.value = state.their === '' ? '0' : state.their;
    this.showQuestion();
  }

  showQuestion() {
    byId('view-plan').classList.toggle('holding', this.active);
    this.view.questionChanged();
  }

  remember() {
    this.onStateChange({ side: this.active ? 'hold' : '', their: this.active ? this.their.value : '' });
  }

  /// Answers the table's `fields` with the opponent's reinforcements as typed.
  async compute(fields) {
    const their = this.their.value;
    this.figures.setAttribute('aria-busy', 'true');
    clearTimeout(this.progressTimer);
    this.progressTimer = setTimeout(() => { this.view.progress.hidden = false; }, progressDelay);
    this.view.progressBar.value = 0;
    const reply = await this.engine.ask('hold', { fields: { ...fields, question: 'hold' }, their }, (fraction) => {
      this.view.progressBar.value = fraction;
    });
    if (reply === null) return; // replaced by a newer question, or cancelled
    clearTimeout(this.progressTimer);
    this.view.shownQuestion = JSON.stringify(fields);
    this.view.stopProgress();
    this.figures.setAttribute('aria-busy', 'false');
    if (reply.error) {
      this.blank();
      showText(this.view.message, () => wordsOf(reply.error));
    } else if (reply.problems) {
      this.view.showProblems(reply.problems);
      this.blank();
    } else if (reply.answer) {
      this.view.clearProblems();
      clearText(byId('hold-copy-status'));
      this.showAnswer(reply.region, reply.answer);
    } else {
      this.view.clearProblems();
      this.blank();
      showText(this.view.message, () => libraryWords(reply.failure));
    }
  }

  blank() {
    clearTimeout(this.progressTimer);
    this.answer = null;
    this.figures.classList.add('blank');
    for (const id of ['hold-chance', 'hold-sentence', 'hold-alternatives']) byId(id).replaceChildren();
    this.redraw();
  }

  showAnswer(region, shown) {
    this.region = region;
    this.answer = shown;
    this.figures.classList.remove('blank');
    byId('hold-chance').textContent = figure(shown.chanceText);
    byId('hold-sentence').textContent = libraryWords(shown.sentence);
    const alternatives = shown.alternatives.map((text) => {
      const item = document.createElement('li');
      item.textContent = libraryWords(text);
      return item;
    });
    byId('hold-alternatives').replaceChildren(...alternatives);
    byId('hold-alternatives-part').hidden = alternatives.length === 0;
    this.redraw();
  }

  redraw() {
    if (!this.region || !this.active) return;
    const width = Math.max(240, Math.floor(this.drawing.clientWidth));
    const shown = this.answer;
    const placement = shown && Object.fromEntries(this.region.territories.map((t, i) => [t.name, shown.placed[i]]));
    const next = shown?.firstAttack && { from: shown.firstAttack.from, to: shown.firstAttack.attack };
    const label = shown
      ? tr('The region drawn with both placements and their first attack: {answer}', { answer: libraryWords(shown.sentence) })
      : tr('The region drawn: {names}', { names: this.region.territories.map((t) => t.name).join(', ') });
    drawRegion(this.drawing, this.region, shown && { placement, next }, width, label);
  }

  async copy() {
    if (!this.answer) return;
    const status = byId('hold-copy-status');
    try {
      await navigator.clipboard.writeText(this.answer.text); // as the library writes it, in English
      showText(status, () => tr('Copied.'));
    } catch {
      showText(status, () => tr('The browser did not allow the copy.'));
    }
  }
}
