// The Whole battle view: the chance of conquest, the expected losses, the troops needed and
// the two charts of an attack fought to the end on the dice of the One roll view.
import { diceObject, diceOfList } from './state.js';
import { drawBars, drawCurve } from './charts.js';

const recomputeDelay = 250; // milliseconds after the last key, as the desktop view waits
const progressDelay = 300; // show progress only for work that is not done at once
const fields = ['attackers', 'defenders', 'stop-at'];

function army(value) {
  return value === null ? 'more than 10000' : String(value);
}

export class BattleView {
  constructor(engine, onStateChange) {
    this.engine = engine;
    this.onStateChange = onStateChange;
    this.form = document.getElementById('battle-form');
    this.message = document.getElementById('battle-message');
    this.figures = document.getElementById('figures');
    this.progress = document.getElementById('progress');
    this.progressBar = document.getElementById('progress-bar');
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
    this.figures.classList.add('blank');
  }

  /// Puts a state's counts into the boxes and notes its dice.
  show(state) {
    this.state = { ...state };
    for (const field of fields) document.getElementById(field).value = state[field];
    this.showDice(state);
  }

  showDice(state) {
    this.state = { ...this.state, ...state };
    const attackerDice = diceOfList(this.state.attacker).length;
    const defenderDice = diceOfList(this.state.defender).length;
    const plural = (n, what) => `${n} ${what} ${n === 1 ? 'die' : 'dice'}`;
    document.getElementById('dice-summary').textContent =
      `Dice: ${plural(attackerDice, 'attacker')} against ${plural(defenderDice, 'defender')}, ` +
      `${this.state.troops === '1' ? 'one troop' : 'two troops'} a roll.`;
  }

  read() {
    const state = {};
    for (const field of fields) state[field] = document.getElementById(field).value;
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
      texts: { attackers: s.attackers, defenders: s.defenders, stopAt: s['stop-at'] },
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
    this.shownQuestion = JSON.stringify(question);
    this.clearFieldMessages();
    if (answer.answer) {
      this.message.textContent = '';
      this.showAnswer(answer.request, answer.answer);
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
    this.figures.classList.add('blank');
    this.message.classList.add('note');
    this.message.textContent = 'Cancelled. Press Calculate to work the battle out.';
  }

  clearFieldMessages() {
    this.message.classList.remove('note');
    for (const field of fields) {
      document.getElementById(field).removeAttribute('aria-invalid');
      document.getElementById(`${field}-message`).textContent = '';
    }
  }

  /// Blanks the figures and shows what is wrong: by its box when it is one of the view's, under
  /// the form otherwise (the dice, or an engine that cannot fight the battle).
  showProblem({ problem, failure }) {
    this.figures.classList.add('blank');
    for (const chart of ['ends-chart', 'curve-chart']) document.getElementById(chart).replaceChildren();
    document.querySelector('#needed tbody').replaceChildren();
    if (problem && fields.includes(problem.field)) {
      document.getElementById(problem.field).setAttribute('aria-invalid', 'true');
      document.getElementById(`${problem.field}-message`).textContent = problem.message;
      this.message.textContent = '';
      return;
    }
    this.message.textContent = problem ? problem.message : failure;
  }

  showAnswer(request, answer) {
    const chain = request.defenders;
    const isChain = chain.length > 1;
    this.figures.classList.remove('blank');
    document.getElementById('chance-caption').textContent = isChain
      ? `Chance of conquering all ${chain.length} territories` : 'Chance of conquest';
    document.getElementById('chance').textContent = answer.chanceText;
    document.getElementById('attacker-losses').textContent = `${answer.attackerLossesText} troops`;
    document.getElementById('defender-losses').textContent = `${answer.defenderLossesText} troops`;

    document.getElementById('needed-attackers-head').textContent = `Attackers to conquer ${chain.join(', ')}`;
    document.getElementById('needed-defenders-head').textContent = isChain
      ? `Defenders of one territory to hold against ${request.attackers}`
      : `Defenders to hold against ${request.attackers}`;
    const rows = answer.troopsNeeded.map(({ chanceText, attackers, defenders }) => {
      const row = document.createElement('tr');
      const head = document.createElement('th');
      head.scope = 'row';
      head.textContent = chanceText;
      row.append(head);
      for (const value of [attackers, defenders]) {
        const cell = document.createElement('td');
        cell.textContent = army(value);
        row.append(cell);
      }
      return row;
    });
    document.querySelector('#needed tbody').replaceChildren(...rows);

    const endsChart = document.getElementById('ends-chart');
    if (isChain) {
      // The chance of conquering exactly k territories, k = 0..n.
      const bars = Array.from({ length: chain.length + 1 }, (_, k) => ({
        label: String(k), value: 0, side: k === chain.length ? 'attacker' : 'defender',
      }));
      for (const end of answer.endings) bars[end.conquered].value += end.chance;
      drawBars(endsChart, bars, [['defender', 'Territories conquered, the attack stopped'], ['attacker', 'All conquered']]);
    } else {
      // From the attacker's worst end to its best: the defender holding with D troops left,
      // then the attacker conquering with A troops left.
      // A hold may leave the attacker any number up to Stop at: one bar for each D.
      const holds = new Map();
      const conquests = new Map();
      for (const end of answer.endings) {
        const [ends, left] = end.conquered === 0 ? [holds, end.defenderLeft] : [conquests, end.attackerLeft];
        ends.set(left, (ends.get(left) ?? 0) + end.chance);
      }
      const bars = [
        ...[...holds].sort((a, b) => b[0] - a[0]).map(([left, value]) => ({ label: `D${left}`, value, side: 'defender' })),
        ...[...conquests].sort((a, b) => a[0] - b[0]).map(([left, value]) => ({ label: `A${left}`, value, side: 'attacker' })),
      ];
      drawBars(endsChart, bars, [['defender', 'The defender holds with D troops'], ['attacker', 'The attacker conquers with A troops left']]);
    }
    drawCurve(document.getElementById('curve-chart'), answer.conquestByAttackers, request.attackers);
  }
}
