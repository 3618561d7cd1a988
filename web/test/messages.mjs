// The English messages of the page's modules: the literal that opens each tr( call. A call
// whose first argument is not a plain string literal is a fault of its own, since no catalogue
// could hold its text: sourceMessages throws naming it.
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';

// The string literal at `at` in `source` ('...', "..." or `...` without ${}), and where it ends.
function literalAt(source, at) {
  const quote = source[at];
  if (!['\'', '"', '`'].includes(quote)) return null;
  for (let end = at + 1; end < source.length; ++end) {
    if (source[end] === '\\') ++end;
    else if (quote === '`' && source.startsWith('${', end)) return null;
    else if (source[end] === quote) return { text: source.slice(at, end + 1), end: end + 1 };
  }
  return null;
}

/// The messages of every module in `folder`: [{message, file, line}].
export async function sourceMessages(folder) {
  const found = [];
  for (const file of (await readdir(folder)).filter((name) => name.endsWith('.js')).sort()) {
    const source = await readFile(path.join(folder, file), 'utf8');
    for (const call of source.matchAll(/(?<!function )\btr\(/g)) {
      const line = source.slice(0, call.index).split('\n').length;
      if (/^\s*(\/\/|\*|\/\/\/)/.test(source.slice(source.lastIndexOf('\n', call.index) + 1, call.index))) continue; // a comment
      const after = call.index + call[0].length;
      const literal = literalAt(source, after + (/^\s*/.exec(source.slice(after))[0].length));
      if (!literal || !/^\s*[,)]/.test(source.slice(literal.end))) {
        throw new Error(`${file}:${line}: tr() takes a string literal as its message`);
      }
      found.push({ message: new Function(`return ${literal.text};`)(), file, line });
    }
  }
  return found;
}
