// The sentence shown for a failure the command line reported; the libraries word every one.
/// The message as it reads by a field or under the form, ending with a full stop.
export function sentenceOf(message) {
  const sentence = message.charAt(0).toUpperCase() + message.slice(1);
  return /[.!?]$/.test(sentence) ? sentence : `${sentence}.`;
}
