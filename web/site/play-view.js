// Play the plan: the Plan view's region played roll by roll. The drawing shows the position as
// it stands with the next roll marked; the roll is written out with one button per result the
// dice can give, or after a conquest the troops to move in with the advised number chosen;
// beside them the chance from here, how it moved with the last step, the steps played, Undo,
// Restart and "Plan again from here". The turn lives in the address as the library's replay
// text (play=...), and every answer comes from the module: playTurn for the position (quick),
// answerPlayPosition for the chance from it (in the worker, with progress and Cancel).
import { drawRegion } from './plan-drawing.js';
import { clearText, figure, libraryWords, number, onLanguageChange, showText, tr, wordsOf } from './language.js';

const progressDelay = 300; // show progress only for work that is not done at once
const byId = (id) => document.getElementById(id);

export class PlayView {
  /// `engine` is the Plan view's; `hooks`: onStateChange({play}) keeps the address,
  /// onRefused(sentence) leaves a text that does not replay, onLeave() goes back to the plan,
  /// onPlanAgain(fields) plans again from the position's fields.
  constructor(engine, hooks) {
    this.engine = engine;
    this.hooks = hooks;
    this.panel = byId('play');
    this.drawing = byId('play-drawing');
    this.progress = byId('play-progress');
    this.progressBar = byId('play-progress-bar');
    this.message = byId('play-message');
    this.active = false;
    this.fields = null;
    this.turn = null; // playTurn's answer for the position shown
    this.answer = null; // answerPlayPosition's answer for it, once worked out
    this.moved = null; // playChanceMoved's message for the last step
    this.chosenRoll = 0; // the index in turn.rolls of the roll about to be made
    this.pending = false; // the chance from the position shown is being worked out
    this.figures = new Map(); // replay text -> figures worked out for its position
    this.asking = 0; // the number of the latest step, so that an older one's answers are dropped
    this.progressTimer = 0;

    byId('play-undo').addEventListener('click', () => this.step(this.turn.texts.at(-2)));
    byId('play-restart').addEventListener('click', () => this.step(this.turn.texts[0]));
    byId('play-plan-again').addEventListener('click', () => this.hooks.onPlanAgain(this.turn.planAgain));
    byId('play-back').addEventListener('click', () => this.hooks.onLeave());
    byId('play-cancel').addEventListener('click', () => this.cancel());
    byId('play-roll').addEventListener('change', (event) => {
      this.chosenRoll = Number(event.target.value);
      this.showNext();
      this.redraw();
    });
    byId('play-history').addEventListener('click', (event) => {
      const button = event.target.closest('button[data-text]');
      if (button) this.step(button.dataset.text);
    });
    byId('play-results').addEventListener('click', (event) => {
      const button = event.target.closest('button[data-text]');
      if (button) this.step(button.dataset.text);
    });
    const moveIn = () => {
      const chosen = byId('play-move-in-choices').querySelector('input:checked');
      if (chosen) this.step(chosen.dataset.text);
    };
    byId('play-move-in-button').addEventListener('click', moveIn);
    byId('play-move-in-choices').addEventListener('keydown', (event) => {
      if (event.key !== 'Enter') return;
      event.preventDefault();
      moveIn();
    });
    new ResizeObserver(() => this.redraw()).observe(this.drawing);
    onLanguageChange(() => { if (this.active) this.render(); });
  }

  /// Plays the turn of the table's `fields` from the replay text `text`; `focus` moves the
  /// keyboard's focus to the controls of the next step once they are shown.
  start(fields, text, focus = false) {
    this.fields = fields;
    this.active = true;
    this.turn = null;
    this.answer = null;
    this.moved = null;
    this.figures.clear();
    this.panel.hidden = false;
    clearText(this.message);
    return this.step(text, focus);
  }

  stop() {
    ++this.asking;
    this.active = false;
    this.panel.hidden = true;
    this.stopProgress();
    if (this.engine.busy) this.engine.cancel();
  }

  /// Goes to the position of the replay text `text`: the position at once, then the chance from
  /// it and how it moved.
  async step(text, focus = true) {
    if (text === undefined) return;
    const asked = ++this.asking;
    const goal = this.fields.goal;
    // Busy from the press on, until the new position's chance is shown.
    byId('play-figures').setAttribute('aria-busy', 'true');
    const reply = await this.engine.ask('play-turn', { fields: this.fields, text });
    if (reply === null || asked !== this.asking) return;
    if (reply.error) {
      this.stopProgress();
      showText(this.message, () => wordsOf(reply.error));
      return;
    }
    if (!reply.play) {
      this.hooks.onRefused(reply.failure ?? reply.problems?.[0]?.message);
      return;
    }
    this.turn = reply.play;
    this.answer = null;
    this.moved = null;
    this.chosenRoll = 0;
    this.pending = true;
    clearText(this.message);
    this.hooks.onStateChange({ play: this.turn.text });
    this.render();

    const answer = await this.positionAnswer(this.turn.text, asked);
    if (answer === undefined) return;
    if (answer !== null) {
      this.answer = answer;
      const advised = answer.advisedRoll;
      const index = advised ? this.turn.rolls.findIndex((roll) => roll.from === advised.from && roll.attack === advised.attack) : -1;
      this.chosenRoll = Math.max(0, index);
      // How the chance moved with the last step: the position before it is the one shown before,
      // or one undone to, or (after a reload) worked out now.
      const before = this.turn.texts.at(-2);
      if (before !== undefined) {
        const beforeFigures = this.figures.get(before) ?? (await this.positionAnswer(before, asked))?.figures;
        if (asked !== this.asking) return;
        if (beforeFigures) {
          const moved = await this.engine.ask('play-moved', { goal, before: beforeFigures, after: answer.figures });
          if (moved === null || asked !== this.asking) return;
          if (!moved.error) this.moved = moved;
        }
      }
    }
    this.pending = false;
    this.stopProgress();
    this.render();
    if (focus) this.focusNext();
  }

  // The answer of answerPlayPosition for the position of `text`, with progress: the answer, null
  // when it failed (its sentence shown) or was cancelled, undefined when a newer step took over.
  async positionAnswer(text, asked) {
    clearTimeout(this.progressTimer);
    this.progressBar.value = 0;
    this.progressTimer = setTimeout(() => { this.progress.hidden = false; }, progressDelay);
    byId('play-figures').setAttribute('aria-busy', 'true');
    const reply = await this.engine.ask('play-position', { fields: this.fields, text }, (fraction) => {
      this.progressBar.value = fraction;
    });
    if (asked !== this.asking) return undefined;
    if (reply === null) return null; // cancelled
    if (reply.answer) {
      this.figures.set(text, reply.answer.figures);
      return reply.answer;
    }
    showText(this.message, () => wordsOf(reply.error ?? reply.failure ?? reply.problems?.[0]?.message));
    return null;
  }

  stopProgress() {
    clearTimeout(this.progressTimer);
    this.progress.hidden = true;
    byId('play-figures').setAttribute('aria-busy', 'false');
  }

  // Cancel: the work stops; the position stays playable without the chance from it.
  cancel() {
    ++this.asking;
    this.engine.cancel();
    this.pending = false;
    this.stopProgress();
    showText(this.message, () => tr('Cancelled: the chance from here is not worked out. Every step can still be played.'));
    this.render();
  }

  // Moves the focus to what comes next: the first result of the roll, the chosen move-in, or
  // Undo once the turn is over; kept where it is when that is still on the page.
  focusNext() {
    const focused = document.activeElement;
    if (this.panel.contains(focused) && !focused.disabled && focused.offsetParent !== null) return;
    const target = this.panel.querySelector('#play-results button') ??
      this.panel.querySelector('#play-move-in-choices input:checked') ?? byId('play-undo');
    target.focus();
  }

  /// Shows the position, the chance from it and the next step, in the language in use.
  render() {
    const turn = this.turn;
    if (!turn) return;
    const chance = byId('play-chance');
    if (this.answer) showText(chance, () => libraryWords(this.answer.chance));
    else clearText(chance);
    const moved = byId('play-moved');
    if (this.moved) showText(moved, () => libraryWords(this.moved));
    else clearText(moved);
    byId('play-moved-line').hidden = !this.moved;
    // Each step but the last offers to go back to the position after it: Undo of any number.
    byId('play-history').replaceChildren(...turn.history.map((line, k) => {
      const item = document.createElement('li');
      const words = document.createElement('span');
      words.textContent = libraryWords(line);
      item.append(words);
      if (k + 1 < turn.history.length) {
        const back = document.createElement('button');
        back.type = 'button';
        back.dataset.text = turn.texts[k + 1];
        back.textContent = tr('Back to here');
        back.setAttribute('aria-label', tr('Back to after step {number}', { number: k + 1 }));
        item.append(back);
      }
      return item;
    }));
    byId('play-history-part').hidden = turn.history.length === 0;
    const outcome = byId('play-outcome');
    if (turn.finished) showText(outcome, () => libraryWords(turn.outcome));
    else clearText(outcome);
    outcome.hidden = !turn.finished;
    byId('play-undo').disabled = turn.texts.length < 2;
    byId('play-restart').disabled = turn.texts.length < 2;
    byId('play-plan-again').hidden = turn.planAgain === null;
    this.showNext();
    this.redraw();
  }

  // The roll about to be made with a button per result, or the troops to move in.
  showNext() {
    const turn = this.turn;
    const rolling = !turn.finished && turn.rolls.length > 0;
    byId('play-next').hidden = !rolling;
    byId('play-move-in').hidden = turn.moveIns.length === 0;
    if (!rolling) byId('play-results').replaceChildren();
    if (turn.moveIns.length === 0) byId('play-move-in-choices').replaceChildren();
    if (rolling) {
      const roll = turn.rolls[this.chosenRoll] ?? turn.rolls[0];
      byId('play-roll-sentence').textContent = libraryWords(roll.sentence);
      // Another roll may be chosen: each with the chance of the best play after it, best first.
      const options = this.answer?.rollOptions ??
        turn.rolls.map((one) => ({ from: one.from, attack: one.attack, choice: one.sentence }));
      const menu = byId('play-roll');
      menu.replaceChildren(...options.map((option) => {
        const index = turn.rolls.findIndex((one) => one.from === option.from && one.attack === option.attack);
        return new Option(libraryWords(option.choice), String(index));
      }));
      menu.value = String(this.chosenRoll);
      byId('play-roll-choice').hidden = turn.rolls.length < 2;
      menu.disabled = this.pending;
      const results = byId('play-results');
      if (roll.failure) {
        const problem = document.createElement('p');
        problem.className = 'message';
        problem.textContent = libraryWords(roll.failure);
        results.replaceChildren(problem);
      } else {
        results.replaceChildren(...roll.results.map((result, k) => {
          const button = document.createElement('button');
          button.type = 'button';
          button.disabled = this.pending;
          button.dataset.text = result.text;
          const words = libraryWords(result.words);
          button.setAttribute('aria-label', words);
          const chance = document.createElement('span');
          chance.className = 'result-chance';
          chance.id = `play-result-chance-${k}`;
          chance.textContent = figure(result.chanceText);
          button.setAttribute('aria-describedby', chance.id);
          const label = document.createElement('span');
          label.textContent = words;
          button.append(label, chance);
          return button;
        }));
      }
    }
    byId('play-move-in-button').disabled = this.pending;
    if (turn.moveIns.length > 0) {
      const advised = this.answer?.advisedMoveIn ?? null;
      const chances = new Map((this.answer?.moveInOptions ?? []).map((option) => [option.troops, option.chance]));
      byId('play-move-in-choices').replaceChildren(...turn.moveIns.map((moveIn) => {
        const label = document.createElement('label');
        label.className = 'move-in-choice';
        const input = document.createElement('input');
        input.type = 'radio';
        input.name = 'play-move-in';
        input.value = String(moveIn.troops);
        input.dataset.text = moveIn.text;
        input.disabled = this.pending;
        input.checked = advised === null ? moveIn === turn.moveIns.at(-1) : moveIn.troops === advised;
        const words = document.createElement('span');
        words.textContent = libraryWords(moveIn.words);
        label.append(input, words);
        if (moveIn.troops === advised) {
          const note = document.createElement('span');
          note.className = 'advised';
          note.textContent = tr('advised');
          label.append(note);
        }
        // The chance of the best play after it, as the figure alone.
        if (chances.has(moveIn.troops)) {
          const chance = document.createElement('span');
          chance.className = 'result-chance';
          chance.textContent = libraryWords(chances.get(moveIn.troops));
          label.append(chance);
        }
        return label;
      }));
    }
  }

  redraw() {
    const turn = this.turn;
    if (!this.active || !turn) return;
    const region = turn.region;
    const roll = !turn.finished ? turn.rolls[this.chosenRoll] : undefined;
    let next = null;
    if (turn.conquest) next = { from: turn.conquest.from, to: turn.conquest.to };
    else if (roll) next = { from: roll.from, to: roll.attack };
    const width = Math.max(240, Math.floor(this.drawing.clientWidth));
    const names = region.territories.map((t) => `${t.name} ${number(t.troops)}`).join(', ');
    const label = next
      ? tr('The position: {territories}; next: {from} against {to}', { territories: names, from: region.territories[next.from].name, to: region.territories[next.to].name })
      : tr('The position: {territories}', { territories: names });
    drawRegion(this.drawing, region, { next }, width, label);
  }
}
