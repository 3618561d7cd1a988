// The libraries' messages as the tests compare them with the native program's words.
// A reply with each of the libraries' messages ({key, english, arguments}) as its English, as
// the command line says it.
export function inEnglish(value) {
  if (Array.isArray(value)) return value.map(inEnglish);
  if (value === null || typeof value !== 'object') return value;
  if ('key' in value && 'english' in value) return value.english;
  return Object.fromEntries(Object.entries(value).map(([key, item]) => [key, inEnglish(item)]));
}
