// The page's languages. English is written in the sources: the texts of index.html and the
// tr('...') calls of the modules. Every other language is one catalogue, lang/<code>.json,
// that maps each English text to its own (gettext style), and one line of lang/languages.json,
// which names it in its own words; the build makes both from the language's po/<code>.po.
// Figures people read follow the language ("47,99 %"); what is written for programs (files,
// copies, the address) never passes through here.
//
// A text the page shows is either static (in index.html: recorded once as the page opens and
// set again on each change) or written by a module through showText or showAttribute, whose
// render functions run again on each change; views that build larger parts (tables, charts)
// draw them again from onLanguageChange.

const sourceLanguage = 'en';
let languages = [[sourceLanguage, 'English']];
let inUse = sourceLanguage;
let catalogue = {};
let numberFormats = new Map();
const listeners = [];
const renders = new Map(); // element -> Map(slot: 'text' or an attribute's name -> render)
let staticTexts = null; // [{node, attribute, key, english, lead, trail}]

/// The text `english` in the language in use, its {name} places filled from `values` (numbers
/// written as the language writes them). Only ever called with a literal: the catalogue test
/// reads the sources for them.
export function tr(english, values = {}) {
  return translated(english).replace(/\{(\w+)\}/g, (place, name) => {
    if (!(name in values)) return place;
    const value = values[name];
    return typeof value === 'number' ? number(value) : String(value);
  });
}

function translated(english) {
  return catalogue[english] ?? english;
}

// The libraries' own reading of their words in other languages (quarn-words.mjs, the same C++
// as the window's): loaded with the first language other than English.
let libraryModule = null;

async function loadLibraryWords() {
  if (libraryModule) return;
  try {
    const { default: createQuarnWords } = await import('./quarn-words.mjs');
    libraryModule = await createQuarnWords();
  } catch {
    // Without it the libraries' sentences show as they are worded, in English.
  }
}

/// A message of the libraries ({key, english, arguments, ...}: captions, the luck, the dice
/// line, plan steps, the readers' refusals) in the language in use, its figures written the
/// language's way. Any other text (what a failing call said, say) is shown as it is.
export function libraryWords(text) {
  if (text !== null && typeof text === 'object' && 'key' in text) {
    if (inUse === sourceLanguage || !libraryModule) return text.english;
    return libraryModule.renderMessage(JSON.stringify(text), inUse);
  }
  return text;
}

/// What a module's answer says, as the page shows it: a text of the libraries (a string), or a
/// sentence of the page's own made by `later` (which renders in the language in use).
export function wordsOf(said) {
  if (said === undefined || said === null) return '';
  if (typeof said === 'string' || (typeof said === 'object' && 'key' in said)) return libraryWords(said);
  return String(said);
}

/// A sentence of the page's own that is worded when shown, so that a change of language words
/// it again: `later(() => tr('...'))`.
export function later(render) {
  return { toString: render };
}

function format(digits) {
  if (!numberFormats.has(digits)) {
    numberFormats.set(digits, new Intl.NumberFormat(inUse, { minimumFractionDigits: digits, maximumFractionDigits: digits }));
  }
  return numberFormats.get(digits);
}

// A number as the libraries write it ("-1234.50") in the language's figures ("-1.234,50"); the
// sources' language shows the libraries' own figures.
function localNumber(text) {
  if (inUse === sourceLanguage || !/^-?\d+(\.\d+)?$/.test(text)) return text;
  const digits = text.split('.')[1]?.length ?? 0;
  return format(digits).format(Number(text));
}

/// A whole number or a decimal, as the language writes it.
export function number(value) {
  return localNumber(String(value));
}

/// A figure as a library wrote it on its own ("47.99 %", "< 0.01 %", "2.35", "10,000") in the
/// language's figures ("47,99 %", "10.000"); a message is rendered, any other text kept.
export function figure(text) {
  if (typeof text !== 'string') return libraryWords(text);
  if (inUse === sourceLanguage || !libraryModule) return text;
  return libraryModule.figureInLanguage(text, inUse);
}

/// Shows `render()` as the text of `element`, now and after every change of language.
export function showText(element, render) {
  show(element, 'text', render);
}

/// Sets `render()` as the attribute `name` of `element`, now and after every change of language.
export function showAttribute(element, name, render) {
  show(element, name, render);
}

/// Empties `element`, which no change of language fills again.
export function clearText(element) {
  renders.get(element)?.delete('text');
  element.textContent = '';
}

function show(element, slot, render) {
  if (!renders.has(element)) renders.set(element, new Map());
  renders.get(element).set(slot, render);
  apply(element, slot, render);
}

function apply(element, slot, render) {
  const text = render();
  if (slot === 'text') element.textContent = text;
  else element.setAttribute(slot, text);
}

/// Calls `listener` after each change of language, once the texts are in the new language.
export function onLanguageChange(listener) {
  listeners.push(listener);
}

export function languageInUse() {
  return inUse;
}

/// The languages the page speaks: [[code, its own name]], English first.
export function languageList() {
  return languages;
}

/// The language to speak: the one `requested` (the address's), if the page speaks it, else the
/// first of `wanted` (the browser's, such as "de-DE") that it speaks, else English.
export function pickLanguage(requested, wanted, codes) {
  const spoken = (tag) => {
    const lower = String(tag ?? '').toLowerCase();
    return codes.find((code) => code === lower) ?? codes.find((code) => code === lower.split('-')[0]);
  };
  if (spoken(requested)) return spoken(requested);
  for (const tag of wanted) if (spoken(tag)) return spoken(tag);
  return sourceLanguage;
}

// The attributes of index.html that people read or hear.
const readAttributes = ['aria-label', 'placeholder', 'title', 'alt'];
const normalised = (text) => text.replace(/\s+/g, ' ').trim();
const isMessage = (text) => /\p{L}/u.test(text);

// Every text of index.html to translate: text nodes and read attributes outside translate="no",
// and the description. Its catalogue key is the text, or "context|text" inside an element with
// data-context, for an English word that other languages say in two ways ("Plan": a noun on the
// tab, a verb on the button).
function recordStaticTexts() {
  const texts = [];
  const walker = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.nodeType === Node.TEXT_NODE) {
      const parent = node.parentElement;
      if (parent.closest('[translate="no"], script, style')) continue;
      const english = normalised(node.data);
      if (!isMessage(english)) continue;
      const context = parent.closest('[data-context]')?.dataset.context;
      const key = context ? `${context}|${english}` : english;
      texts.push({ node, key, english, lead: /^\s/.test(node.data) ? ' ' : '', trail: /\s$/.test(node.data) ? ' ' : '' });
      continue;
    }
    if (node.closest('[translate="no"]')) continue;
    const attributes = node.matches('meta[name="description"]') ? ['content'] : readAttributes;
    for (const attribute of attributes) {
      const value = node.getAttribute(attribute);
      if (value !== null && isMessage(value)) texts.push({ node, attribute, key: normalised(value), english: normalised(value) });
    }
  }
  return texts;
}

/// The catalogue keys of index.html's texts, as the page records them to translate.
export function staticMessages() {
  staticTexts ??= recordStaticTexts();
  return [...new Set(staticTexts.map((text) => text.key))];
}

async function fetchJson(file) {
  const response = await fetch(new URL(file, import.meta.url));
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  return response.json();
}

/// Reads the list of languages and speaks the one pickLanguage finds for the address's
/// `requested` and the browser's languages; resolves with its code. Called before any module
/// changes a text of index.html, which it records at once.
export async function startLanguage(requested) {
  staticMessages();
  try {
    languages = await fetchJson('lang/languages.json');
  } catch {
    // Without the list the page speaks English.
  }
  const code = pickLanguage(requested, navigator.languages ?? [], languages.map(([known]) => known));
  await useLanguage(code);
  return inUse;
}

/// Speaks the language `code`: every text of the page in it, and <html lang>.
export async function useLanguage(code) {
  let next = {};
  if (code !== sourceLanguage) {
    try {
      next = await fetchJson(`lang/${code}.json`);
    } catch {
      return; // the catalogue did not load: the page keeps its language
    }
    await loadLibraryWords();
  }
  inUse = code;
  catalogue = next;
  numberFormats = new Map();
  document.documentElement.lang = code;
  for (const { node, attribute, key, english, lead, trail } of staticTexts) {
    const text = catalogue[key] ?? english;
    if (attribute) node.setAttribute(attribute, text);
    else node.data = lead + text + trail;
  }
  for (const [element, slots] of renders) {
    if (!element.isConnected) {
      renders.delete(element);
      continue;
    }
    for (const [slot, render] of slots) apply(element, slot, render);
  }
  for (const listener of listeners) listener(code);
}
