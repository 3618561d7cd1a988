// The Table view: the chance of conquest of one territory for every pair of armies of two
// ranges, as a heat map with the 50 % line, worked out in its own Web Worker; downloads as the
// command line's CSV and JSON (and a copy as the library writes it: those stay English).
import { saveFile } from './save-file.js';
import { clearText, figure, libraryWords, number, onLanguageChange, showText, tr, wordsOf } from './language.js';
import { diceObject, rulesObject } from './state.js';

const recomputeDelay = 250; // milliseconds after the last key, as the other views wait
const progressDelay = 300; // show progress only for work that is not done at once
const fields = ['attackers', 'defenders', 'stop-at']; // the boxes are table-<field>

// The window's scale: red where the defender holds, white at even odds, blue where the
// attacker conquers.
const holdColour = [215, 48, 39];
const evenColour = [255, 255, 255];
const conquestColour = [33, 102, 172];

function colourOf(chance) {
  if (!(chance > 0)) return holdColour;
  if (chance >= 1) return conquestColour;
  const [from, to, share] = chance < 0.5 ? [holdColour, evenColour, chance * 2] : [evenColour, conquestColour, chance * 2 - 1];
  return from.map((value, i) => Math.round(value + (to[i] - value) * share));
}

// The figures' colour that reads best on `background`: white or black.
function figureColourOn([r, g, b]) {
  const linear = (value) => {
    const c = value / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  const luminance = 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  return 1.05 / (luminance + 0.05) >= (luminance + 0.05) / 0.05 ? '#fff' : '#000';
}

export class TableView {
  constructor(engine, onStateChange) {
    this.engine = engine;
    this.onStateChange = onStateChange;
    this.form = document.getElementById('table-form');
    this.message = document.getElementById('table-message');
    this.figures = document.getElementById('table-figures');
    this.progress = document.getElementById('table-progress');
    this.progressBar = document.getElementById('table-progress-bar');
    this.retry = document.getElementById('table-retry');
    this.timer = 0;
    this.progressTimer = 0;
    this.state = null;
    this.shown = null; // the question whose table is shown
    this.form.addEventListener('input', () => this.changed());
    this.form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.changed(0);
    });
    document.getElementById('table-cancel').addEventListener('click', () => this.cancel());
    this.retry.addEventListener('click', () => this.schedule());
    document.getElementById('table-copy').addEventListener('click', () => this.copy());
    document.getElementById('table-csv').addEventListener('click', () => this.download('csv'));
    document.getElementById('table-json').addEventListener('click', () => this.download('json'));
    onLanguageChange(() => { if (this.shownTable) this.showTable(this.shownTable); });
  }

  show(state) {
    this.state = { ...state };
    for (const field of fields) document.getElementById(`table-${field}`).value = state[`table-${field}`];
  }

  showDice(state) {
    this.state = { ...this.state, ...state };
  }

  read() {
    const state = {};
    for (const field of fields) state[`table-${field}`] = document.getElementById(`table-${field}`).value;
    return state;
  }

  changed(delay = recomputeDelay) {
    this.state = { ...this.state, ...this.read() };
    this.onStateChange(this.read());
    this.schedule(delay);
  }

  schedule(delay = 0) {
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.compute(), delay);
  }

  question() {
    const s = this.state;
    return {
      texts: { attackers: s['table-attackers'], defenders: s['table-defenders'], stopAt: s['table-stop-at'],
        ...rulesObject(s) },
      dice: diceObject(s),
    };
  }

  get current() {
    return this.shown !== null && JSON.stringify(this.shown) === JSON.stringify(this.question());
  }

  async compute() {
    const question = this.question();
    this.figures.classList.add('stale');
    clearTimeout(this.progressTimer);
    this.progressTimer = setTimeout(() => { this.progress.hidden = false; }, progressDelay);
    this.progressBar.value = 0;
    const answer = await this.engine.ask('table', question, (fraction) => {
      this.progressBar.value = fraction;
    });
    if (answer === null) return; // replaced by a newer question, or cancelled
    this.stopProgress();
    this.clearMessages();
    if (answer.error) {
      this.blank();
      showText(this.message, () => wordsOf(answer.error));
      this.retry.hidden = false;
      return;
    }
    showText(document.getElementById('table-dice-summary'), () => libraryWords(answer.diceLine ?? ''));
    if (!answer.table) {
      this.blank();
      const { problem, failure } = answer;
      if (problem && fields.includes(problem.field)) {
        document.getElementById(`table-${problem.field}`).setAttribute('aria-invalid', 'true');
        showText(document.getElementById(`table-${problem.field}-message`), () => libraryWords(problem.message));
      } else {
        showText(this.message, () => libraryWords(problem ? problem.message : failure));
      }
      return;
    }
    this.shown = question;
    clearText(document.getElementById('table-copy-note'));
    this.showTable(answer.table);
  }

  stopProgress() {
    clearTimeout(this.progressTimer);
    this.progress.hidden = true;
    this.figures.classList.remove('stale');
  }

  cancel() {
    this.engine.cancel();
    this.stopProgress();
    this.blank();
    this.message.classList.add('note');
    showText(this.message, () => tr('Cancelled. Press Calculate to work the table out.'));
  }

  clearMessages() {
    this.retry.hidden = true;
    this.message.classList.remove('note');
    clearText(this.message);
    for (const field of fields) {
      document.getElementById(`table-${field}`).removeAttribute('aria-invalid');
      clearText(document.getElementById(`table-${field}-message`));
    }
  }

  blank() {
    this.shown = null;
    this.shownTable = null;
    this.figures.classList.add('blank');
    document.querySelector('#odds thead').replaceChildren();
    document.querySelector('#odds tbody').replaceChildren();
  }

  /// The heat map: a row per attacking army, a column per defending army, each cell in the
  /// scale's colour, a dark edge wherever the chance crosses 50 % to the next cell.
  showTable(table) {
    const { attackers, defenders, chances, texts, copyText } = table;
    this.shownTable = table;
    this.copyText = copyText;
    const favoured = (row, column) => chances[row][column] >= 0.5;
    const head = document.createElement('tr');
    const corner = document.createElement('th');
    corner.scope = 'col';
    corner.textContent = tr('A \\ D');
    corner.setAttribute('aria-label', tr('Attacking troops \\ defending troops'));
    head.append(corner);
    for (const army of defenders) {
      const cell = document.createElement('th');
      cell.scope = 'col';
      cell.textContent = number(army);
      head.append(cell);
    }
    const rows = attackers.map((army, row) => {
      const line = document.createElement('tr');
      const name = document.createElement('th');
      name.scope = 'row';
      name.textContent = number(army);
      line.append(name);
      defenders.forEach((_, column) => {
        const cell = document.createElement('td');
        const colour = colourOf(chances[row][column]);
        cell.style.background = `rgb(${colour.join(',')})`;
        cell.style.color = figureColourOn(colour);
        cell.textContent = figure(texts[row][column]);
        if (column + 1 < defenders.length && favoured(row, column + 1) !== favoured(row, column)) cell.classList.add('crosses-right');
        if (row + 1 < attackers.length && favoured(row + 1, column) !== favoured(row, column)) cell.classList.add('crosses-below');
        line.append(cell);
      });
      return line;
    });
    document.querySelector('#odds thead').replaceChildren(head);
    document.querySelector('#odds tbody').replaceChildren(...rows);
    this.figures.classList.remove('blank');
  }

  /// Copies the table shown as the library writes it (the window's Edit > Copy).
  async copy() {
    const note = document.getElementById('table-copy-note');
    if (!this.shown) return;
    try {
      await navigator.clipboard.writeText(this.copyText);
      showText(note, () => tr('Copied.'));
    } catch (error) {
      showText(note, () => tr('The table could not be copied: {reason}', { reason: error.message }));
    }
  }

  /// Downloads the table shown in the command line's format `kind` ("csv" or "json"), from the
  /// command line itself.
  async download(kind) {
    const question = this.shown;
    if (!question || this.engine.busy) return;
    const { texts, dice } = question;
    const args = ['table', '--attackers', texts.attackers, '--defenders', texts.defenders, '--stop-at', texts.stopAt,
      '--attacker', dice.attacker, '--defender', dice.defender, '--attacker-add', dice.attackerAdd,
      '--defender-add', dice.defenderAdd, '--troops', dice.troops, `--${kind}`];
    const result = await this.engine.ask('command', { args });
    if (!result || result.error || result.status !== 0) {
      showText(this.message, () => wordsOf(result?.error ?? result?.err.trim()));
      return;
    }
    saveFile(new Blob([result.out], { type: kind === 'csv' ? 'text/csv' : 'application/json' }), `quarn-odds-table.${kind}`);
  }
}
