// The Plan view: a region entered as a table, drawn, and its best plan worked out in a Web
// Worker: the chance of taking every territory, the placement, the steps with their move-in
// advice, the next best plans, the chance of each number taken and the expected losses. Every
// figure and sentence comes from the module; this view only gathers the table's texts and shows
// what comes back, in the language in use. The region lives in the address and in plan files.
// "Play the plan" turns the view into the turn as it happens (play-view.js).
import { drawRegion } from './plan-drawing.js';
import { HoldView } from './hold-view.js';
import { PlayView } from './play-view.js';
import {
  clearText, figure, languageInUse, libraryWords, number, onLanguageChange, showText, tr, wordsOf,
} from './language.js';
import { fieldsOfPlanCode, maxRows, planCodeOf } from './plan-state.js';
import { saveFile } from './save-file.js';

const recomputeDelay = 400; // milliseconds after the last key
const progressDelay = 300; // show progress only for work that is not done at once
const largestFile = 64 * 1024 + 1; // the module refuses more than a plan file may hold
const columns = [
  ['name', () => tr('Name')], ['side', () => tr('Side')], ['troops', () => tr('Troops')],
  ['defender', () => tr('Own defender dice')], ['rules', () => tr('Own rules')],
  ['neighbours', () => tr('Neighbours')],
];
// A territory's own rules, as the Rules cell offers them: its troops at stake and who takes its
// ties, blank for the region's ("3|attacker": every pair compared, ties to the attacker).
const ownRules = [
  ['|', () => tr("The region's")], ['3|', () => tr('Every pair compared')],
  ['|attacker', () => tr('Ties to the attacker')],
  ['3|attacker', () => tr('Every pair compared, ties to the attacker')],
];
const ownRulesOf = (row) => `${row.troopsAtStake ?? ''}|${row.ties ?? ''}`;
// What else a plan file may give a territory of its own, kept while "As in the plan file" stays.
const keptKeys = ['defenderAdd', 'attacker', 'attackerAdd'];
const diceFields = [
  ['attacker', 'plan-dice-attacker', 'attacker'], ['defender', 'plan-dice-defender', 'defender'],
  ['attackerAdd', 'plan-dice-attacker-add', 'attacker-add'],
  ['defenderAdd', 'plan-dice-defender-add', 'defender-add'], ['troops', 'plan-dice-troops', 'troops'],
];
const byId = (id) => document.getElementById(id);
// An example's region with its territories named in the language in use.
const exampleFields = (example) => example.named?.[languageInUse()] ?? example.fields;

export class PlanView {
  /// `engine` works out plans and the quick questions (examples, files) between them;
  /// `onStateChange({plan})` keeps the address.
  constructor(engine, onStateChange) {
    this.engine = engine;
    this.onStateChange = onStateChange;
    this.form = byId('plan-form');
    this.body = byId('plan-table').tBodies[0];
    this.message = byId('plan-message');
    this.fileMessage = byId('plan-file-message');
    this.figures = byId('plan-figures');
    this.progress = byId('plan-progress');
    this.progressBar = byId('plan-progress-bar');
    this.drawing = byId('plan-drawing');
    this.timer = 0;
    this.progressTimer = 0;
    this.shownQuestion = null;
    this.region = null;
    this.answer = null;
    this.examples = null;
    this.player = new PlayView(engine, {
      onStateChange,
      onRefused: (sentence) => {
        this.leavePlay();
        showText(byId('play-refused'), () => wordsOf(sentence));
      },
      onLeave: () => {
        this.leavePlay();
        byId('plan-play').focus();
      },
      onPlanAgain: (fields) => {
        this.leavePlay();
        this.fill(fields);
        byId('plan-example').value = '';
        this.changed(0);
        byId('plan-run').focus();
      },
    });

    this.hold = new HoldView(engine, this, onStateChange); // "Hold the region"
    this.form.addEventListener('input', (event) => {
      if (event.target.dataset.column === 'name') this.nameRow(event.target.closest('tr'));
      this.changed();
    });
    this.form.addEventListener('change', (event) => {
      if (event.target.dataset.column === 'side') this.sideChanged(event.target.closest('tr'));
    });
    this.form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.changed(0);
    });
    this.body.addEventListener('click', (event) => {
      const button = event.target.closest('button[data-remove]');
      if (!button) return;
      const row = button.closest('tr');
      const next = row.nextElementSibling ?? row.previousElementSibling;
      row.remove();
      this.renumber();
      (next?.querySelector('input') ?? byId('plan-add')).focus();
      this.changed();
    });
    byId('plan-add').addEventListener('click', () => {
      if (this.body.rows.length >= maxRows) return;
      const row = this.addRow({ name: '', side: 'theirs', troops: '1', defender: '', neighbours: '' });
      row.querySelector('input').focus();
      this.renumber();
      this.changed();
    });
    byId('plan-cancel').addEventListener('click', () => this.cancel());
    byId('plan-example').addEventListener('change', (event) => this.chooseExample(event.target.value));
    byId('plan-open').addEventListener('change', (event) => this.open(event.target));
    byId('plan-save').addEventListener('click', () => this.save());
    byId('plan-copy').addEventListener('click', () => this.copy());
    byId('plan-play').addEventListener('click', () => this.play());
    this.figures.classList.add('blank');
    new ResizeObserver(() => this.redraw()).observe(this.drawing);
    onLanguageChange(() => this.relabel());
  }

  // The table's names and the answer shown, in the language in use; what was typed stays, and
  // an example as it was loaded takes the new language's territory names.
  relabel() {
    const code = planCodeOf(this.read());
    const example = this.examples?.find((one) =>
      [one.fields, ...Object.values(one.named ?? {})].some((fields) => planCodeOf(fields) === code));
    // A turn being played keeps the names it was played with, which its text holds.
    if (example && planCodeOf(exampleFields(example)) !== code && !this.player.active) {
      this.fill(exampleFields(example));
      this.changed(0);
      return;
    }
    for (const row of this.body.rows) {
      const [yours, theirs] = row.querySelector('[data-column="side"]').options;
      yours.text = tr('Yours');
      theirs.text = tr('Theirs');
      const rules = row.querySelector('[data-column="rules"]').options;
      for (const option of rules) {
        option.text = ownRules.find(([value]) => value === option.value)?.[1]() ?? tr('As in the plan file');
      }
    }
    this.renumber();
    if (this.answer) this.showAnswer(this.answer.region, this.answer.shown);
    else this.redraw();
  }

  /// Fills the table from the address's code, or with the first example when it has none, and
  /// resumes the turn the address plays on it.
  async show(state) {
    this.hold.show(state);
    const fields = fieldsOfPlanCode(state.plan);
    if (await this.loadExamples()) {
      this.fill(fields ?? exampleFields(this.examples[0]));
      if (state.play) {
        this.playing(true);
        this.player.start(this.read(), state.play);
      }
    } else if (fields) {
      this.fill(fields); // the calculator did not load: the table waits, and Plan tries again
    }
  }

  /// Fills the examples menu once the calculator gives the examples; says why not and resolves
  /// with false while it cannot, so that the next question asks again, or with null when a newer
  /// question took the calculator's place.
  async loadExamples() {
    if (this.examples) return true;
    const examples = await this.engine.ask('plan-examples', {});
    if (examples === null) return null;
    if (!Array.isArray(examples)) {
      showText(this.message, () => wordsOf(examples?.error));
      return false;
    }
    this.examples = examples;
    const menu = byId('plan-example');
    for (const example of examples) {
      const option = new Option('', example.name);
      showText(option, () => libraryWords(example.title));
      menu.append(option);
    }
    return true;
  }

  fill(fields) {
    this.body.replaceChildren();
    for (const row of fields.rows) this.addRow(row);
    this.renumber();
    byId('plan-reinforcements').value = fields.reinforcements;
    byId('plan-reinforce').value = fields.reinforce;
    byId('plan-move-in').value = fields.moveIn;
    byId('plan-goal').value = fields.goal;
    for (const [key, id] of diceFields) byId(id).value = fields.dice[key];
    byId('plan-ties-attacker').checked = fields.ties === 'attacker';
    // Rules of online play are not folded away where a region comes with them.
    if (fields.ties === 'attacker' || fields.dice.troops.trim() === '3') byId('plan-dice').open = true;
  }

  addRow(values) {
    const row = this.body.insertRow();
    for (const [column] of columns) {
      const cell = row.insertCell();
      let control;
      if (column === 'side') {
        control = document.createElement('select');
        control.append(new Option(tr('Yours'), 'yours'), new Option(tr('Theirs'), 'theirs'));
      } else if (column === 'rules') {
        control = document.createElement('select');
        control.append(...ownRules.map(([value, text]) => new Option(text(), value)));
        // Rules a plan file gave that the menu has no entry for stay as the file gave them.
        const kept = Object.fromEntries(keptKeys.map((key) => [key, values[key] ?? '']));
        const own = ownRulesOf(values);
        const asInFile = !ownRules.some(([value]) => value === own) ||
          Object.values(kept).some((text) => text !== '');
        if (asInFile) control.append(new Option(tr('As in the plan file'), `${own}|file`));
        control.value = asInFile ? `${own}|file` : own;
        row.dataset.kept = JSON.stringify(kept);
      } else {
        control = document.createElement('input');
        control.autocomplete = 'off';
        if (column === 'troops') control.inputMode = 'numeric';
      }
      control.dataset.column = column;
      if (column !== 'rules') control.value = values[column];
      const message = document.createElement('p');
      message.className = 'field-message';
      cell.append(control, message);
    }
    const cell = row.insertCell();
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.dataset.remove = '';
    remove.className = 'remove';
    remove.textContent = '×';
    cell.append(remove);
    this.sideChanged(row);
    return row;
  }

  // The accessible names of a row's cells say its territory and their column.
  nameRow(row) {
    const number = row.sectionRowIndex + 1;
    const name = row.querySelector('[data-column="name"]').value.trim();
    const territory = name === '' ? tr('Territory {number}', { number }) : name;
    for (const [column, heading] of columns) {
      const control = row.querySelector(`[data-column="${column}"]`);
      control.parentElement.dataset.heading = heading();
      control.setAttribute('aria-label', column === 'name'
        ? tr('Territory {number}, Name', { number }) : tr('{territory}, {column}', { territory, column: heading() }));
      const message = control.nextElementSibling;
      message.id = `plan-row-${number}-${column}-message`;
      control.setAttribute('aria-describedby', message.id);
    }
    row.querySelector('[data-remove]').setAttribute('aria-label', tr('Remove {territory}', { territory }));
  }

  renumber() {
    for (const row of this.body.rows) this.nameRow(row);
    byId('plan-add').disabled = this.body.rows.length >= maxRows;
  }

  // The defender dice and rules of a row are those of the side that defends: theirs when you
  // take the region, yours when you hold it.
  sideChanged(row) {
    const yours = row.querySelector('[data-column="side"]').value === 'yours';
    row.classList.toggle('yours', yours);
    const defends = yours === this.holding;
    row.querySelector('[data-column="defender"]').disabled = !defends;
    row.querySelector('[data-column="rules"]').disabled = !defends;
  }

  get holding() {
    return byId('plan-question').value === 'hold';
  }

  /// Called when the question changes between taking and holding the region.
  questionChanged() {
    for (const row of this.body.rows) this.sideChanged(row);
  }

  /// The table's texts, as typed.
  read() {
    const rows = [...this.body.rows].map((row) => {
      const texts = Object.fromEntries(columns.filter(([column]) => column !== 'rules').map(([column]) =>
        [column, row.querySelector(`[data-column="${column}"]`).value]));
      // "As in the plan file" keeps what the file gave beside; an entry of the menu, only that.
      const [troopsAtStake, ties, file] = row.querySelector('[data-column="rules"]').value.split('|');
      const kept = Object.fromEntries(keptKeys.map((key) => [key, file ? JSON.parse(row.dataset.kept)[key] : '']));
      return { ...texts, ...kept, troopsAtStake, ties };
    });
    return {
      rows,
      reinforcements: byId('plan-reinforcements').value,
      reinforce: byId('plan-reinforce').value,
      moveIn: byId('plan-move-in').value,
      goal: byId('plan-goal').value,
      dice: Object.fromEntries(diceFields.map(([key, id]) => [key, byId(id).value])),
      ties: byId('plan-ties-attacker').checked ? 'attacker' : '',
    };
  }

  changed(delay = recomputeDelay) {
    clearText(byId('play-refused'));
    this.onStateChange({ plan: planCodeOf(this.read()) });
    this.schedule(delay);
  }

  /// Works the plan out after `delay` milliseconds unless asked again meanwhile; the figures are
  /// busy until the answer to the table as it stands is shown.
  schedule(delay = 0) {
    this.figures.setAttribute('aria-busy', 'true');
    this.hold.figures.setAttribute('aria-busy', 'true');
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.compute(), delay);
  }

  /// Whether the answer shown is the table's.
  get current() {
    return this.shownQuestion === JSON.stringify(this.read());
  }

  async compute() {
    if (this.player.active) return; // the plan is worked out again once the turn is left
    // A calculator that did not load when the view opened gets its examples now, and an empty
    // table the first of them.
    if (!this.examples) {
      const loaded = await this.loadExamples();
      if (loaded === null) return; // a newer question runs
      if (loaded && this.body.rows.length === 0) this.fill(exampleFields(this.examples[0]));
    }
    const fields = this.read();
    if (this.hold.active) {
      await this.hold.compute(fields);
      return;
    }
    this.figures.classList.add('stale');
    clearText(this.fileMessage);
    // The region is drawn at once; the plan follows.
    const read = await this.engine.ask('plan-read', { fields });
    if (read === null) return;
    if (read.error) {
      this.failed(fields, read.error);
      return;
    }
    if (read.problems) {
      this.shownQuestion = JSON.stringify(fields);
      this.stopProgress();
      this.showProblems(read.problems);
      return;
    }
    this.clearProblems();
    if (JSON.stringify(read.region) !== JSON.stringify(this.region)) {
      this.region = read.region;
      this.answer = null;
      this.redraw();
    }
    clearTimeout(this.progressTimer);
    this.progressTimer = setTimeout(() => { this.progress.hidden = false; }, progressDelay);
    this.progressBar.value = 0;
    const started = performance.now();
    const reply = await this.engine.ask('plan', { fields }, (fraction) => {
      this.progressBar.value = fraction;
    });
    if (reply === null) return; // replaced by a newer question, or cancelled
    if (reply.error) {
      this.failed(fields, reply.error);
      return;
    }
    this.figures.dataset.milliseconds = String(Math.round(performance.now() - started));
    this.shownQuestion = JSON.stringify(fields);
    this.stopProgress();
    if (reply.answer) {
      clearText(this.message);
      clearText(byId('plan-copy-status'));
      this.showAnswer(reply.region, reply.answer);
    } else if (reply.problems) {
      this.showProblems(reply.problems);
    } else {
      this.blank();
      showText(this.message, () => libraryWords(reply.failure));
    }
  }

  // The calculator failed (it did not load, or a call threw): its sentence under the form; Plan
  // asks again.
  failed(fields, sentence) {
    this.shownQuestion = JSON.stringify(fields);
    this.stopProgress();
    this.blank();
    this.message.classList.remove('note');
    showText(this.message, () => wordsOf(sentence));
  }

  stopProgress() {
    clearTimeout(this.progressTimer);
    this.progress.hidden = true;
    this.figures.classList.remove('stale');
    if (this.current || this.shownQuestion === null) this.figures.setAttribute('aria-busy', 'false');
  }

  cancel() {
    this.engine.cancel();
    this.shownQuestion = null;
    this.stopProgress();
    this.blank();
    this.hold.blank();
    this.message.classList.add('note');
    const holding = this.hold.active;
    showText(this.message, () => (holding
      ? tr('Cancelled. Press Plan to work out where to place your reinforcements.')
      : tr('Cancelled. Press Plan to work the plan out.')));
  }

  blank() {
    this.figures.classList.add('blank');
    this.answer = null;
    byId('plan-play').disabled = true;
    for (const id of ['plan-steps', 'plan-alternatives']) byId(id).replaceChildren();
    byId('plan-taken-chart').tBodies[0].replaceChildren();
    this.redraw();
  }

  clearProblems() {
    this.message.classList.remove('note');
    clearText(this.message);
    for (const control of this.form.querySelectorAll('[aria-invalid]')) control.removeAttribute('aria-invalid');
    for (const message of this.form.querySelectorAll('.field-message')) clearText(message);
  }

  // Each sentence by its cell or field; one about the region as a whole under the form.
  showProblems(problems) {
    this.clearProblems();
    this.blank();
    for (const { field, row, message } of problems) {
      let control = null;
      if (row >= 0) control = this.body.rows[row]?.querySelector(`[data-column="${field}"]`);
      else if (field.startsWith('dice-')) control = byId(`plan-${field}`);
      else if (field !== 'region') control = byId(`plan-${field}`);
      if (control) {
        control.setAttribute('aria-invalid', 'true');
        showText(byId(control.getAttribute('aria-describedby')), () => libraryWords(message));
        if (field.startsWith('dice-')) byId('plan-dice').open = true;
      } else {
        showText(this.message, () => libraryWords(message));
      }
    }
  }

  redraw() {
    if (!this.region) return;
    const width = Math.max(240, Math.floor(this.drawing.clientWidth));
    const label = this.answer
      ? tr('The region drawn with the plan\'s attacks: {steps}', { steps: this.answer.stepTexts.map(libraryWords).join(', ') })
      : tr('The region drawn: {names}', { names: this.region.territories.map((t) => t.name).join(', ') });
    drawRegion(this.drawing, this.region, this.answer && {
      steps: this.answer.plan,
      placement: this.answer.placement,
      taken: this.region.territories.map((t) => this.answer.takenProbability[t.name] ?? 0),
      takenText: this.answer.takenText.map(figure),
    }, width, label);
  }

  showAnswer(region, shown) {
    const json = JSON.parse(shown.json);
    this.region = region;
    this.answer = { ...json, ...shown, region, shown };
    this.figures.classList.remove('blank');
    byId('plan-play').disabled = false;
    byId('plan-chance').textContent = figure(shown.chanceText);
    const theirs = region.territories.filter((t) => !t.yours).length;
    byId('plan-expected').textContent = tr('{expected} of {count}', { expected: figure(shown.expectedText), count: theirs });
    byId('plan-placement').textContent = libraryWords(shown.placementText);
    byId('plan-yours-lost').textContent = tr('{losses} troops', { losses: figure(shown.yoursLostText) });
    byId('plan-theirs-lost').textContent = tr('{losses} troops', { losses: figure(shown.theirsLostText) });
    const index = new Map(region.territories.map((t, i) => [t.name, i]));
    byId('plan-steps').replaceChildren(...json.plan.map((step, k) => {
      const item = document.createElement('li');
      const what = document.createElement('strong');
      what.textContent = libraryWords(shown.stepTexts[k]);
      item.append(what, ` ${tr('(taken: {chance})', { chance: figure(shown.takenText[index.get(step.territory)]) })}`);
      const advice = shown.moveInTexts[k];
      if (advice) {
        const words = document.createElement('span');
        words.className = 'advice';
        words.textContent = libraryWords(advice);
        item.append(words);
      }
      return item;
    }));
    const alternatives = shown.alternatives.map((text) => {
      const item = document.createElement('li');
      item.textContent = libraryWords(text);
      return item;
    });
    byId('plan-alternatives').replaceChildren(...alternatives);
    byId('plan-alternatives-part').hidden = alternatives.length === 0;
    // The chance of taking exactly k, as a table whose cells hold bars.
    const tallest = Math.max(...json.conquered);
    byId('plan-taken-chart').tBodies[0].replaceChildren(...json.conquered.map((value, k) => {
      const row = document.createElement('tr');
      const head = document.createElement('th');
      head.scope = 'row';
      head.textContent = number(k);
      const chance = document.createElement('td');
      chance.textContent = figure(shown.conqueredText[k]);
      const bar = document.createElement('td');
      bar.className = 'bar-cell';
      const fill = document.createElement('span');
      fill.className = k === theirs ? 'bar attacker' : 'bar defender';
      fill.style.width = `${(100 * value / tallest).toFixed(2)}%`;
      bar.append(fill);
      row.append(head, chance, bar);
      return row;
    }));
    this.redraw();
  }

  chooseExample(name) {
    const example = this.examples?.find((e) => e.name === name);
    if (!example) return;
    this.fill(exampleFields(example));
    this.changed(0);
  }

  async open(input) {
    const file = input.files[0];
    input.value = '';
    if (!file) return;
    const bytes = await file.slice(0, largestFile).text();
    const reply = await this.ask('plan-file', { bytes, name: file.name });
    if (reply === null) return;
    if (reply.message || reply.error) {
      showText(this.fileMessage, () => wordsOf(reply.message ?? reply.error));
      return;
    }
    clearText(this.fileMessage);
    byId('plan-example').value = '';
    this.fill(reply.fields);
    this.changed(0);
  }

  // A plan file as the command line's plan reads it, downloaded; or the problems by their fields.
  async save() {
    const reply = await this.ask('plan-read', { fields: this.read() });
    if (reply === null) return;
    if (reply.error) {
      showText(this.fileMessage, () => wordsOf(reply.error));
      return;
    }
    if (reply.problems) {
      this.showProblems(reply.problems);
      showText(this.fileMessage, () => tr('Put the region right before saving it.'));
      return;
    }
    clearText(this.fileMessage);
    saveFile(new Blob([reply.file], { type: 'application/json' }), 'region.json');
  }

  // A quick question between plans: a plan it interrupts is worked out again after it.
  async ask(kind, question) {
    const interrupted = this.engine.busy;
    const reply = await this.engine.ask(kind, question);
    if (interrupted) this.schedule();
    return reply;
  }

  // Plays the plan shown: its placement made, no roll yet.
  play() {
    if (!this.answer || !this.current) return;
    clearText(byId('play-refused'));
    this.playing(true);
    this.player.start(this.read(), this.answer.playText, true);
  }

  // The view as the turn being played, or as the plan.
  playing(on) {
    byId('view-plan').classList.toggle('playing', on);
  }

  // Back from the turn to the plan, which is worked out unless it is shown.
  leavePlay() {
    this.player.stop();
    this.playing(false);
    this.onStateChange({ play: '' });
    if (!this.current) this.schedule(0);
    else this.figures.setAttribute('aria-busy', 'false');
    this.redraw();
  }

  async copy() {
    if (!this.answer) return;
    const status = byId('plan-copy-status');
    try {
      await navigator.clipboard.writeText(this.answer.text); // as the library writes it, in English
      showText(status, () => tr('Copied.'));
    } catch {
      showText(status, () => tr('The browser did not allow the copy.'));
    }
  }
}
