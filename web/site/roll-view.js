// The One roll view: the calculator's dice, amounts and troops, and the report Run writes.
// The report stays English in every language: its text is fixed.
import { diceObject, diceOfList, listOfDice } from './state.js';
import {
  clearText, languageInUse, later, libraryWords, number, onLanguageChange, showAttribute, showText, tr, wordsOf,
} from './language.js';

// Each box's accessible name, for a side's die and its column.
const boxNames = {
  attacker: {
    use: (die) => tr('Attacker die {die}, Use', { die }),
    low: (die) => tr('Attacker die {die}, Low', { die }),
    high: (die) => tr('Attacker die {die}, High', { die }),
  },
  defender: {
    use: (die) => tr('Defender die {die}, Use', { die }),
    low: (die) => tr('Defender die {die}, Low', { die }),
    high: (die) => tr('Defender die {die}, High', { die }),
  },
};
const sides = [
  { name: 'attacker', count: 4 },
  { name: 'defender', count: 3 },
];
// A box's number as the battle library reads it: in a language that writes "2,5", one comma
// between digits is the decimal point (the address and the library take "2.5").
function typedNumber(text) {
  const decimalComma = number(1.5).includes(',');
  return decimalComma && /^\s*[+-]?\d*,\d+\s*$/.test(text) ? text.replace(',', '.') : text;
}

const recomputeDelay = 250; // milliseconds after the last key, as the desktop view waits

export class RollView {
  constructor(engine, onStateChange) {
    this.engine = engine;
    this.onStateChange = onStateChange;
    this.form = document.getElementById('roll-form');
    this.results = document.getElementById('results');
    // Said under the report in every language but English, whose report it is.
    const languageNote = document.getElementById('results-language');
    const showLanguageNote = () => { languageNote.hidden = languageInUse() === 'en'; };
    showLanguageNote();
    onLanguageChange(showLanguageNote);
    this.message = document.getElementById('roll-message');
    this.retryButton = document.getElementById('roll-retry');
    this.retry = null;
    this.retryButton.addEventListener('click', () => {
      this.retryButton.hidden = true;
      clearText(this.message);
      this.retry?.();
    });
    this.timer = 0;
    for (const side of sides) this.buildDice(side);
    this.edited = false;
    this.form.addEventListener('input', () => {
      this.edited = true;
      this.changed();
    });
    this.form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.changed(0);
    });
  }

  buildDice({ name, count }) {
    const grid = document.getElementById(`${name}-dice`);
    for (const head of [() => '', () => tr('Use'), () => tr('Low'), () => tr('High')]) {
      const cell = document.createElement('span');
      cell.className = 'head';
      showText(cell, head);
      cell.setAttribute('aria-hidden', 'true');
      grid.append(cell);
    }
    for (let die = 1; die <= count; ++die) {
      const caption = document.createElement('span');
      showText(caption, () => tr('Die {die}', { die }));
      caption.setAttribute('aria-hidden', 'true');
      const use = document.createElement('input');
      use.type = 'checkbox';
      use.id = `${name}-use-${die}`;
      showAttribute(use, 'aria-label', () => boxNames[name].use(die));
      const boxes = ['low', 'high'].map((end) => {
        const box = document.createElement('input');
        box.id = `${name}-${end}-${die}`;
        box.autocomplete = 'off';
        box.setAttribute('inputmode', 'decimal');
        showAttribute(box, 'aria-label', () => boxNames[name][end](die));
        box.value = end === 'low' ? '1' : '6';
        return box;
      });
      grid.append(caption, use, ...boxes);
    }
  }

  /// Shows a state's dice in the boxes (show), or `boxes` as the module gives them (a preset's,
  /// every die set as the window's Presets menu sets it), then works out their report.
  async open(state, boxes = null) {
    if (boxes) {
      this.fill(boxes);
      this.changed(0);
    } else if (await this.show(state)) {
      this.changed(0);
    }
  }

  /// Shows the library's sentence for a dice option that does not read, and marks the boxes of
  /// the amounts or the troops it names (a die is named in the sentence itself).
  showProblem({ field, message }) {
    showText(this.message, () => libraryWords(message));
    const boxes = { 'attacker-add': ['attacker-add-1', 'attacker-add-2'], 'defender-add': ['defender-add-1', 'defender-add-2'],
      troops: ['troops-1', 'troops-2'] }[field] ?? [];
    for (const id of boxes) document.getElementById(id).setAttribute('aria-invalid', 'true');
  }

  /// The calculator failed: says so and offers to try again with `retry`, keeping the boxes.
  showFailure(sentence, retry) {
    this.results.textContent = '';
    showText(this.message, () => wordsOf(sentence));
    this.retry = retry;
    this.retryButton.hidden = false;
  }

  /// Puts a state's dice, amounts and troops into the boxes: at once as the lists split, then as
  /// the battle library reads them (dice notation such as "3d8" included) unless something was
  /// typed meanwhile. A text that does not read stays in the boxes as it is split, with the
  /// library's sentence under the form, so that nothing typed is lost. Resolves with whether
  /// the library's reading is in the boxes.
  async show(state) {
    this.edited = false;
    for (const { name, count } of sides) {
      const dice = diceOfList(state[name]);
      for (let die = 1; die <= count; ++die) {
        const given = dice[die - 1];
        document.getElementById(`${name}-use-${die}`).checked = given !== undefined;
        if (given) {
          document.getElementById(`${name}-low-${die}`).value = given.low;
          document.getElementById(`${name}-high-${die}`).value = given.high;
        }
      }
      const [highest = '', second = ''] = state[`${name}-add`].split(',');
      document.getElementById(`${name}-add-1`).value = highest;
      document.getElementById(`${name}-add-2`).value = second;
    }
    document.getElementById(state.troops === '1' ? 'troops-1' : 'troops-2').checked = true;

    const reading = await this.engine.ask('boxes', { dice: diceObject(state) });
    if (reading === null || this.edited) return false;
    if (reading.error) {
      this.showFailure(reading.error, () => this.open(state));
      return false;
    }
    if (reading.problem) {
      this.showProblem(reading.problem);
      return false;
    }
    this.fill(reading.boxes);
    return true;
  }

  /// Puts the module's boxes ({attacker: [{use, low, high}], ..., troops}) into the view.
  fill(boxes) {
    for (const { name, count } of sides) {
      for (let die = 1; die <= count; ++die) {
        const { use, low, high } = boxes[name][die - 1];
        document.getElementById(`${name}-use-${die}`).checked = use;
        document.getElementById(`${name}-low-${die}`).value = low;
        document.getElementById(`${name}-high-${die}`).value = high;
      }
      boxes[`${name}Add`].forEach((amount, i) => {
        document.getElementById(`${name}-add-${i + 1}`).value = amount;
      });
    }
    document.getElementById(`troops-${boxes.troops}`).checked = true;
  }

  /// Fills the Presets menu with the library's house rules.
  async listPresets() {
    const { presets } = await this.engine.loaded();
    const menu = document.getElementById('preset');
    for (const { name, title } of presets) {
      const option = new Option('', name);
      showText(option, () => libraryWords(title));
      menu.append(option);
    }
    menu.addEventListener('change', async () => {
      if (menu.value === '') return;
      const reply = await this.engine.ask('preset', { name: menu.value });
      menu.value = '';
      if (!reply?.boxes) return;
      this.fill(reply.boxes);
      this.edited = true;
      this.changed(0);
    });
  }

  /// The dice part of the state from the boxes, or {problem, box} when a box holds a comma or
  /// "..", which the lists of the address cannot carry (the problem: language.js' later).
  read() {
    const state = {};
    for (const { name, count } of sides) {
      const dice = [];
      for (let die = 1; die <= count; ++die) {
        if (!document.getElementById(`${name}-use-${die}`).checked) continue;
        const [low, high] = ['low', 'high'].map((end) => document.getElementById(`${name}-${end}-${die}`));
        for (const box of [low, high]) {
          if (typedNumber(box.value).includes(',') || box.value.includes('..')) {
            return { box, problem: later(() => tr('{box} takes one number, without a comma or "..".', { box: box.getAttribute('aria-label') })) };
          }
        }
        dice.push({ low: typedNumber(low.value), high: typedNumber(high.value) });
      }
      state[name] = listOfDice(dice);
      const amounts = [1, 2].map((n) => document.getElementById(`${name}-add-${n}`));
      for (const box of amounts) {
        if (typedNumber(box.value).includes(',')) {
          return { box, problem: later(() => tr('{box} takes one number, without a comma.', { box: box.labels[0].textContent })) };
        }
      }
      state[`${name}-add`] = amounts.map((box) => typedNumber(box.value)).join(',');
    }
    state.troops = document.getElementById('troops-1').checked ? '1' : '2';
    return { state };
  }

  changed(delay = recomputeDelay) {
    clearTimeout(this.timer);
    this.retryButton.hidden = true;
    for (const box of this.form.querySelectorAll('[aria-invalid]')) box.removeAttribute('aria-invalid');
    const { state, box, problem } = this.read();
    if (problem) {
      box.setAttribute('aria-invalid', 'true');
      showText(this.message, () => String(problem));
      this.results.textContent = '';
      return;
    }
    this.onStateChange(state);
    this.timer = setTimeout(() => this.compute(state), delay);
  }

  /// Works out the report of the dice in `state` (complete state with the dice options).
  async compute(state) {
    const answer = await this.engine.ask('roll', { dice: diceObject(state) });
    if (answer === null) return;
    if (answer.error) {
      this.showFailure(answer.error, () => this.changed(0));
      return;
    }
    if (!answer.report) {
      this.results.textContent = '';
      if (answer.problem) this.showProblem(answer.problem);
      else showText(this.message, () => libraryWords(answer.failure));
      return;
    }
    clearText(this.message);
    this.results.textContent = answer.report;
  }
}
