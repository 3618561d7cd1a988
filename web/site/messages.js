// Turns a line of the command line's standard error into one sentence for the page, naming the
// field by its label instead of the option.
const fieldOfOption = [
  ['--attacker-add', 'The attacker\'s amounts', null],
  ['--defender-add', 'The defender\'s amounts', null],
  ['--attackers', 'Attacking troops', 'attackers'],
  ['--defenders', 'Defending troops', 'defenders'],
  ['--stop-at', 'Stop at', 'stop-at'],
  ['--attacker', 'The attacker\'s dice', null],
  ['--defender', 'The defender\'s dice', null],
  ['--troops', 'The troops at stake', null],
  ['--chance', 'The chance', null],
];

/// {field, sentence}: the field the message is about (null for none of the battle's boxes) and
/// the message as a sentence.
export function sentenceOf(message) {
  let field = null;
  let sentence = message;
  for (const [option, label, id] of fieldOfOption) {
    const at = sentence.indexOf(option);
    if (at < 0) continue;
    const after = sentence[at + option.length];
    if (after !== undefined && /[a-z-]/.test(after)) continue; // a longer option name
    field ??= id;
    sentence = sentence.slice(0, at) + label + sentence.slice(at + option.length);
  }
  sentence = sentence.charAt(0).toUpperCase() + sentence.slice(1);
  if (!/[.!?]$/.test(sentence)) sentence += '.';
  return { field, sentence };
}

/// Formats a chance as the desktop view does: two decimals, and never a false 0.00 % or 100.00 %.
export function formatChance(chance) {
  const text = (100 * chance).toFixed(2);
  if (chance > 0 && text === '0.00') return '< 0.01 %';
  if (chance < 1 && text === '100.00') return '> 99.99 %';
  return `${text} %`;
}
