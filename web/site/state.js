// The page's state, as the address holds it: query parameters named like the command line's
// options, plus view=roll, view=battle, view=table or view=plan, and lang, the language the
// page speaks (language.js; empty: the browser's). Every value is kept as text,
// as typed. The battle and the table each have their own attackers, defenders and stop-at; the
// address holds those of the view it shows (view=table&attackers=1..12&defenders=1..12). The
// rules of whole battles are troops=3 (every pair compared), ties=attacker and balanced=1 with
// the balance's figures (the command line's --balance; the online edition's by default).
export const defaultState = Object.freeze({
  view: 'roll',
  plan: '', // the Plan view's region: plan-state.js
  play: '', // the turn being played on it: the library's replay text (play-view.js)
  side: '', // "hold": the Plan view holds the region (hold-view.js) rather than taking it
  their: '', // the opponent's reinforcements when it does
  attackers: '10',
  defenders: '10',
  'stop-at': '1',
  'table-attackers': '1..20',
  'table-defenders': '1..20',
  'table-stop-at': '1',
  attacker: '1..6,1..6,1..6',
  defender: '1..6,1..6',
  'attacker-add': '0,0',
  'defender-add': '0,0',
  troops: '2',
  ties: 'defender',
  balanced: '0',
  balance: '0.05,1.3,0.1,1.8',
  lang: '',
});

const views = ['roll', 'battle', 'table', 'plan'];
const questionNames = ['attackers', 'defenders', 'stop-at'];
// The key of the state that an address's parameter gives in `view`.
const keyOf = (name, view) => (view === 'table' && questionNames.includes(name) ? `table-${name}` : name);
const diceOptionNames = ['attacker', 'defender', 'attacker-add', 'defender-add', 'troops'];

/// The state an address holds; what it leaves out keeps its opening value, except the view: an
/// address with a battle's question and no view opens the battle.
export function stateFromAddress(search) {
  const parameters = new URLSearchParams(search);
  const state = { ...defaultState };
  const view = parameters.get('view');
  for (const name of Object.keys(defaultState)) {
    if (parameters.has(name) && !name.startsWith('table-')) state[keyOf(name, view)] = parameters.get(name);
  }
  // A link with a battle's question and no view (typed by hand) means that battle.
  const asksBattle = questionNames.some((name) => parameters.has(name));
  if (view === null && asksBattle) state.view = 'battle';
  if (!views.includes(state.view)) state.view = defaultState.view;
  return state;
}

/// The preset an address names (preset=NAME, the command line's names), if any, and the dice
/// options it gives itself, which the preset's do not replace.
export function presetOfAddress(search) {
  const parameters = new URLSearchParams(search);
  return {
    name: parameters.get('preset'),
    given: diceOptionNames.filter((name) => parameters.has(name)),
  };
}

/// The state with the dice of a preset (the module's {attacker, defender, attackerAdd, ...})
/// in place of the options not `given`.
export function withPresetDice(state, dice, given) {
  const options = { attacker: dice.attacker, defender: dice.defender, 'attacker-add': dice.attackerAdd,
    'defender-add': dice.defenderAdd, troops: dice.troops };
  const changed = { ...state };
  for (const [name, value] of Object.entries(options)) if (!given.includes(name)) changed[name] = value;
  return changed;
}

/// The query string of a state, with every parameter, in the order of defaultState.
export function addressOfState(state) {
  const parameters = new URLSearchParams();
  for (const name of Object.keys(defaultState)) {
    // A region is long; an address without one opens the Plan view on its first example.
    if (['plan', 'play', 'side', 'their'].includes(name) && state[name] === '') continue;
    if (!name.startsWith('table-')) parameters.set(name, state[keyOf(name, state.view)]);
  }
  // Commas and dots read better unescaped, and URLSearchParams reads them back either way.
  return '?' + parameters.toString().replaceAll('%2C', ',');
}

/// The rules of whole battles beyond the dice's troops, as the module's battle and table texts
/// take them.
export function rulesObject(state) {
  return { ties: state.ties, balanced: state.balanced, balance: state.balance };
}

/// The dice options as the module's finer calls take them.
export function diceObject(state) {
  return {
    attacker: state.attacker,
    defender: state.defender,
    attackerAdd: state['attacker-add'],
    defenderAdd: state['defender-add'],
    troops: state.troops,
  };
}

/// Splits "LOW..HIGH,LOW..HIGH" into [{low, high}], as the command line does (the first ".."
/// ends the Low text); "none" or nothing is no die.
export function diceOfList(list) {
  const text = list.trim();
  if (text === '' || text === 'none') return [];
  return list.split(',').map((entry) => {
    const at = entry.indexOf('..');
    return at < 0 ? { low: entry, high: '' } : { low: entry.slice(0, at), high: entry.slice(at + 2) };
  });
}

export function listOfDice(dice) {
  return dice.length === 0 ? 'none' : dice.map((die) => `${die.low}..${die.high}`).join(',');
}
