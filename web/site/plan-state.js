// The Plan view's region in the address: the table's texts as typed, in one compact parameter
// "plan" that a link carries. Version 1 is "1." and the URL-safe Base64 of the UTF-8 JSON array
//   [rows, reinforcements, reinforce, moveIn, goal, dice, ties?]
// where each row is [name, side (1 yours, 0 theirs), troops, defender, neighbours, and, when
// the territory has rules of its own, defenderAdd, troopsAtStake, ties, attacker, attackerAdd]
// (the dice its attacker throws against it) and dice is [attacker,
// defender, attackerAdd, defenderAdd, troops]; the region's ties come last when it has them.
// Codes without the optional entries read as before. A later version gets its own prefix.
const moveInRules = ['best', 'all-but-one', 'one', 'dice'];
const goals = ['all', 'count'];
const diceKeys = ['attacker', 'defender', 'attackerAdd', 'defenderAdd', 'troops'];
/// A territory's own rules beside its defender dice, which the table keeps as the file gave them.
export const ownRuleKeys = ['defenderAdd', 'troopsAtStake', 'ties', 'attacker', 'attackerAdd'];
/// The most rows the table takes: the planner's limit on territories, with room to spare.
export const maxRows = 16;

function base64UrlOf(text) {
  const bytes = new TextEncoder().encode(text);
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

function textOfBase64Url(code) {
  const binary = atob(code.replaceAll('-', '+').replaceAll('_', '/'));
  return new TextDecoder('utf-8', { fatal: true }).decode(Uint8Array.from(binary, (c) => c.charCodeAt(0)));
}

/// The address's code of the table's fields.
export function planCodeOf(fields) {
  const rows = fields.rows.map((row) => {
    const shown = [row.name, row.side === 'yours' ? 1 : 0, row.troops, row.defender, row.neighbours];
    const own = ownRuleKeys.map((key) => row[key] ?? '');
    return own.some((text) => text !== '') ? [...shown, ...own] : shown;
  });
  const dice = diceKeys.map((key) => fields.dice[key]);
  const code = [rows, fields.reinforcements, fields.reinforce, fields.moveIn, fields.goal, dice];
  if ((fields.ties ?? '') !== '') code.push(fields.ties);
  return '1.' + base64UrlOf(JSON.stringify(code));
}

const isText = (value) => typeof value === 'string' && value.length <= 1000;

/// The table's fields of an address's code, or null for a code this page cannot read (another
/// version, or one damaged on the way).
export function fieldsOfPlanCode(code) {
  if (typeof code !== 'string' || !code.startsWith('1.')) return null;
  let value;
  try {
    value = JSON.parse(textOfBase64Url(code.slice(2)));
  } catch {
    return null;
  }
  if (!Array.isArray(value) || (value.length !== 6 && value.length !== 7)) return null;
  const [rows, reinforcements, reinforce, moveIn, goal, dice, ties = ''] = value;
  if (!Array.isArray(rows) || rows.length > maxRows || !Array.isArray(dice) || dice.length !== 5 ||
      !rows.every((row) => Array.isArray(row) && (row.length === 5 || row.length === 5 + ownRuleKeys.length) &&
        (row[1] === 0 || row[1] === 1) && row.filter((_, k) => k !== 1).every(isText)) ||
      ![reinforcements, reinforce, ties, ...dice].every(isText) ||
      !moveInRules.includes(moveIn) || !goals.includes(goal)) {
    return null;
  }
  return {
    rows: rows.map(([name, yours, troops, defender, neighbours, ...own]) => ({
      name, side: yours ? 'yours' : 'theirs', troops, defender, neighbours,
      ...Object.fromEntries(ownRuleKeys.map((key, k) => [key, own[k] ?? ''])),
    })),
    reinforcements,
    reinforce,
    moveIn,
    goal,
    dice: Object.fromEntries(diceKeys.map((key, k) => [key, dice[k]])),
    ties,
  };
}
