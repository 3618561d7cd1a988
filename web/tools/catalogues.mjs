// The page's catalogues, made from the PO files: node catalogues.mjs PO_FOLDER SITE.
// For each language code of PO_FOLDER/LINGUAS it reads PO_FOLDER/<code>.po and writes
// SITE/lang/<code>.json, the page's messages mapped to their translations, and it writes
// SITE/lang/languages.json, [[code, the language's own name]] with English first, the name
// taken from the PO header's X-Language-Name.
//
// One PO file holds every text of a language: the window's (a msgctxt holding "|", Qt's context
// and its disambiguation), the libraries' and the page's, some shared. The page's catalogue
// holds the translated entries whose key is a text of the page, read from SITE: a text or a read
// attribute of index.html, or the message of a tr() call of its modules. The key is the English
// text, or "context|text" for an entry with a msgctxt (an element of index.html with
// data-context="context"). An untranslated entry is left out: the page shows it in English.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { sourceMessages } from '../test/messages.mjs';

const sourceLanguage = ['en', 'English'];
const escapes = { n: '\n', t: '\t', r: '\r', '"': '"', '\\': '\\' };

// A quoted PO string ("a\"b\n") as the text it stands for.
function unquoted(quoted, where) {
  if (quoted.length < 2 || !quoted.startsWith('"') || !quoted.endsWith('"')) {
    throw new Error(`${where}: a text must be between double quotes`);
  }
  let text = '';
  for (let k = 1; k < quoted.length - 1; ++k) {
    let c = quoted[k];
    if (c === '"') throw new Error(`${where}: a double quote inside a text must be written \\"`);
    if (c === '\\') {
      if (++k >= quoted.length - 1) throw new Error(`${where}: a text that ends in a lone backslash`);
      c = escapes[quoted[k]];
      if (c === undefined) throw new Error(`${where}: an unknown escape \\${quoted[k]}`);
    }
    text += c;
  }
  return text;
}

/// Reads the text of a PO file: {header: {field: value}, entries: [{context, english,
/// englishPlural, translations, flags}]}, the entries in the file's order without the header.
/// `name` names the file in the errors it throws.
export function readPo(text, name = 'PO file') {
  const entries = [];
  let entry = null;
  let continued = null; // [object, key] that a line starting with " continues
  const fresh = () => ({ context: null, english: null, englishPlural: null, translations: [], flags: [] });
  const finish = () => {
    if (entry?.english != null) entries.push(entry);
    else if (entry?.context != null) throw new Error(`${name}: a msgctxt without its msgid`);
    entry = null;
    continued = null;
  };
  const lines = text.split(/\r?\n/);
  for (const [index, raw] of lines.entries()) {
    const where = `${name}:${index + 1}`;
    const line = raw.trim();
    if (line === '') {
      finish();
      continue;
    }
    if (line.startsWith('#')) {
      if (entry && entry.translations.length > 0) finish(); // comments open the next entry
      entry ??= fresh();
      continued = null;
      if (line.startsWith('#,')) entry.flags.push(...line.slice(2).split(',').map((flag) => flag.trim()).filter(Boolean));
      continue;
    }
    if (line.startsWith('"')) {
      if (!continued) throw new Error(`${where}: a text that continues no keyword`);
      const [object, key] = continued;
      object[key] += unquoted(line, where);
      continue;
    }
    const [, keyword, quoted] = /^(\S+)\s+(.*)$/.exec(line) ?? [];
    if (!keyword) throw new Error(`${where}: a keyword without its text`);
    const value = unquoted(quoted, where);
    if (entry && entry.translations.length > 0 && (keyword === 'msgctxt' || keyword === 'msgid')) finish();
    entry ??= fresh();
    if (keyword === 'msgctxt' || keyword === 'msgid' || keyword === 'msgid_plural') {
      const key = { msgctxt: 'context', msgid: 'english', msgid_plural: 'englishPlural' }[keyword];
      if (entry[key] !== null) throw new Error(`${where}: a second ${keyword} in one entry`);
      entry[key] = value;
      continued = [entry, key];
    } else if (/^msgstr(\[\d+\])?$/.test(keyword)) {
      const form = keyword === 'msgstr' ? 0 : Number(keyword.slice(7, -1));
      if (entry.english === null) throw new Error(`${where}: a msgstr without its msgid`);
      if (form !== entry.translations.length) throw new Error(`${where}: the plural forms must come in order from msgstr[0]`);
      entry.translations.push(value);
      continued = [entry.translations, form];
    } else {
      throw new Error(`${where}: an unknown keyword ${keyword}`);
    }
  }
  finish();

  const header = {};
  const seen = new Set();
  const read = [];
  for (const found of entries) {
    if (found.translations.length === 0) throw new Error(`${name}: the entry "${found.english}" has no msgstr`);
    if (found.english === '' && found.context === null) {
      for (const field of found.translations[0].split('\n')) {
        const colon = field.indexOf(':');
        if (colon > 0) header[field.slice(0, colon).trim()] = field.slice(colon + 1).trim();
      }
      continue;
    }
    const key = `${found.context ?? ''}\u0004${found.english}`;
    if (seen.has(key)) throw new Error(`${name}: the entry "${found.english}" is there twice`);
    seen.add(key);
    read.push(found);
  }
  return { header, entries: read };
}

/// The page's catalogue of a read PO file: {key: translation} for each translated entry whose
/// key is in `shown`, the texts of the page (pageTexts), which no entry of the window's (its key
/// "Class|comment|text") is. The page has no plural forms: an entry with msgid_plural is not its.
export function pageCatalogue(po, shown) {
  const catalogue = {};
  for (const { context, english, englishPlural, translations } of po.entries) {
    if (englishPlural !== null || translations[0] === '') continue;
    const key = context === null ? english : `${context}|${english}`;
    if (shown.has(key)) catalogue[key] = translations[0];
  }
  return catalogue;
}

const entities = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'" };
const htmlText = (text) => text.replace(/\s+/g, ' ').trim().replace(/&(\w+);/g, (entity, name) => entities[name] ?? entity);
// The attributes of index.html that people read or hear, as language.js translates them.
const readAttributes = /\b(?:aria-label|placeholder|title|alt|content)="([^"]*)"/g;

/// The texts of the page in `site`, as catalogue keys: each text of index.html between two tags
/// ("context|text" in an element with data-context) and each value of an attribute people read,
/// and the message of each tr() call of its modules.
export async function pageTexts(site) {
  const texts = new Set((await sourceMessages(site)).map(({ message }) => message));
  const html = readFileSync(path.join(site, 'index.html'), 'utf8');
  for (const [, tag, text] of html.matchAll(/(<[^<>]*>)([^<>]+)(?=<)/g)) {
    const context = /\bdata-context="([^"]*)"/.exec(tag)?.[1];
    texts.add(context ? `${context}|${htmlText(text)}` : htmlText(text));
  }
  for (const [, text] of html.matchAll(readAttributes)) texts.add(htmlText(text));
  return texts;
}

/// The language codes of a LINGUAS file: separated by blanks or lines, # opening a comment.
export function readLinguas(text) {
  return text.split('\n').flatMap((line) => line.replace(/#.*/, '').split(/\s+/)).filter(Boolean);
}

/// Writes SITE/lang/<code>.json for each language of PO_FOLDER/LINGUAS, and
/// SITE/lang/languages.json.
export async function writeCatalogues(poFolder, site) {
  const shown = await pageTexts(site);
  const folder = path.join(site, 'lang');
  mkdirSync(folder, { recursive: true });
  const languages = [sourceLanguage];
  for (const code of readLinguas(readFileSync(path.join(poFolder, 'LINGUAS'), 'utf8'))) {
    const file = path.join(poFolder, `${code}.po`);
    const po = readPo(readFileSync(file, 'utf8'), file);
    const name = po.header['X-Language-Name'];
    if (!name) throw new Error(`${file}: the header has no X-Language-Name, the language's own name`);
    languages.push([code, name]);
    writeFileSync(path.join(folder, `${code}.json`), `${JSON.stringify(pageCatalogue(po, shown), null, 2)}\n`);
  }
  writeFileSync(path.join(folder, 'languages.json'),
    `[\n${languages.map((language) => `  [${language.map((text) => JSON.stringify(text)).join(', ')}]`).join(',\n')}\n]\n`);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [poFolder, site] = process.argv.slice(2);
  if (!poFolder || !site) {
    console.error('usage: node catalogues.mjs PO_FOLDER SITE');
    process.exit(2);
  }
  await writeCatalogues(poFolder, site);
}
