// Times the module against the native program on the same questions, and weighs the site:
// node web/tools/speed.mjs SITE NATIVE_PROGRAM. Each time is the best of three runs; the
// native time includes starting the program (a few milliseconds).
import { spawnSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { loadQuarnOdds } from '../test/load-module.mjs';

const [site, nativeProgram] = process.argv.slice(2);
const module = await loadQuarnOdds(site);
const questions = [
  ['needed', '--defenders', '10000', '--chance', '0.99'],
  ['roll', '--attacker', '1..1000,1..1000,1..1000', '--defender', '1..1000,1..1000'],
  ['battle', '--attackers', '1000', '--defenders', '1000'],
  ['battle', '--attackers', '10000', '--defenders', '10000'],
];

function best(run) {
  let fastest = Infinity;
  for (let i = 0; i < 3; ++i) {
    const start = performance.now();
    run();
    fastest = Math.min(fastest, performance.now() - start);
  }
  return fastest;
}

console.log('| question | native | module | module / native |');
console.log('|---|---|---|---|');
for (const args of questions) {
  const native = best(() => spawnSync(nativeProgram, args));
  const web = best(() => module.runCommandLine(args));
  console.log(`| \`${args.join(' ')}\` | ${native.toFixed(0)} ms | ${web.toFixed(0)} ms | ${(web / native).toFixed(2)} |`);
}

// Every file of the site, those in its folders (lang/) included.
function filesUnder(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const file = path.join(folder, entry.name);
    return entry.isDirectory() ? filesUnder(file) : [file];
  });
}

let raw = 0;
let zipped = 0;
const files = filesUnder(site);
for (const file of files) {
  const bytes = readFileSync(file);
  raw += bytes.length;
  zipped += gzipSync(bytes, { level: 9 }).length;
}
console.log(`\nThe site: ${files.length} files, ${(raw / 1024).toFixed(0)} KiB, ${(zipped / 1024).toFixed(0)} KiB gzipped (each file gzip -9).`);
