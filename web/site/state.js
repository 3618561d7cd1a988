// The page's state, as the address holds it: query parameters named like the command line's
// options, plus view=roll or view=battle. Every value is kept as text, as typed.
export const defaultState = Object.freeze({
  view: 'roll',
  plan: '', // the Plan view's region: plan-state.js
  attackers: '10',
  defenders: '10',
  'stop-at': '1',
  attacker: '1..6,1..6,1..6',
  defender: '1..6,1..6',
  'attacker-add': '0,0',
  'defender-add': '0,0',
  troops: '2',
});

const diceOptionNames = ['attacker', 'defender', 'attacker-add', 'defender-add', 'troops'];

/// The state an address holds; what it leaves out keeps its opening value.
export function stateFromAddress(search) {
  const parameters = new URLSearchParams(search);
  const state = { ...defaultState };
  for (const name of Object.keys(defaultState)) {
    if (parameters.has(name)) state[name] = parameters.get(name);
  }
  if (state.view !== 'roll' && state.view !== 'battle') state.view = defaultState.view;
  return state;
}

/// The query string of a state, with every parameter, in the order of defaultState.
export function addressOfState(state) {
  const parameters = new URLSearchParams();
  for (const name of Object.keys(defaultState)) parameters.set(name, state[name]);
  // Commas and dots read better unescaped, and URLSearchParams reads them back either way.
  return '?' + parameters.toString().replaceAll('%2C', ',');
}

/// The command line's dice options of a state: ["--attacker", "1..6,1..6", ...].
export function diceArguments(state) {
  return diceOptionNames.flatMap((name) => [`--${name}`, state[name]]);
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
