// Loads quarn-odds.mjs under node. Emscripten's ES module output still uses CommonJS names
// under node (__dirname, require) and fetches the .wasm, which node's fetch cannot do for a
// file: the names are provided and the .wasm is handed over as bytes.
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';

export async function loadQuarnOdds(folder) {
  const modulePath = path.resolve(folder, 'quarn-odds.mjs');
  globalThis.__dirname ??= path.dirname(modulePath);
  globalThis.require ??= createRequire(modulePath);
  const { default: createQuarnOdds } = await import(modulePath);
  const wasmBinary = await readFile(path.resolve(folder, 'quarn-odds.wasm'));
  return createQuarnOdds({ wasmBinary });
}
