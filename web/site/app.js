// The page: two views on one state, which the address holds, every answer worked out in a
// Web Worker.
import { addressOfState, presetOfAddress, stateFromAddress, withPresetDice } from './state.js';
import { EngineClient } from './engine-client.js';
import { RollView } from './roll-view.js';
import { BattleView } from './battle-view.js';
import { TableView } from './table-view.js';
import { PlanView } from './plan-view.js';
import { saveFile } from './save-file.js';
import { languageInUse, languageList, showText, startLanguage, useLanguage, wordsOf } from './language.js';

// The service worker keeps the site for offline use. A new version it fetched waits until the
// page loads again: then it takes over before the page starts any work, and the page loads once
// more, from the new version, so that no page ever runs the files of two versions. A page left
// open meanwhile offers to reload, and reloads when another page lets the new version in.
const controlled = 'serviceWorker' in navigator && navigator.serviceWorker.controller !== null;
if (controlled) {
  navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
}

/// Lets a version that waits take over; resolves with whether it did (the page then reloads).
async function takeOverWaitingVersion() {
  const waiting = controlled ? (await navigator.serviceWorker.getRegistration())?.waiting : null;
  if (!waiting) return false;
  const switched = new Promise((resolve) => {
    navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true), { once: true });
  });
  waiting.postMessage('take over');
  // A version that does not take over in time does at the next load.
  return Promise.race([switched, new Promise((resolve) => setTimeout(() => resolve(false), 5000))]);
}

async function followVersions() {
  const registration = await navigator.serviceWorker.register('sw.js');
  registration.addEventListener('updatefound', () => {
    const worker = registration.installing;
    worker.addEventListener('statechange', () => {
      if (worker.state !== 'installed' || !navigator.serviceWorker.controller) return;
      document.getElementById('update').hidden = false;
      document.getElementById('update-reload').onclick = () => {
        worker.postMessage('take over'); // the page reloads once it has
        setTimeout(() => location.reload(), 3000); // or tries again as it loads
      };
    });
  });
}

// The header's menu of languages, each by its own name; a choice speaks at once and keeps
// everything typed and shown.
function offerLanguages(onChosen) {
  const menu = document.getElementById('language');
  menu.replaceChildren(...languageList().map(([code, name]) => {
    const option = new Option(name, code);
    option.lang = code;
    return option;
  }));
  menu.value = languageInUse();
  menu.addEventListener('change', async () => {
    await useLanguage(menu.value);
    menu.value = languageInUse();
    onChosen(languageInUse());
  });
}

async function startPage() {
  let state = stateFromAddress(location.search);
  // The language's catalogue loads while the page fills its boxes as the address says: nothing
  // typed waits for it, and it words everything once here.
  const speaking = startLanguage(state.lang);
  const rollEngine = new EngineClient();
  // A preset in the address gives the dice the address does not give itself, as --preset does.
  const preset = presetOfAddress(location.search);
  let presetProblem = '';
  let presetBoxes = null; // the preset's boxes, when the address gives no dice of its own
  if (preset.name !== null) {
    const reply = await rollEngine.ask('preset', { name: preset.name });
    if (reply?.dice) {
      state = withPresetDice(state, reply.dice, preset.given);
      if (!new URLSearchParams(location.search).has('ties')) state.ties = reply.ties;
      if (preset.given.length === 0) presetBoxes = reply.boxes;
    } else {
      presetProblem = reply?.problem?.message ?? reply?.error ?? '';
    }
  }

  function remember(change) {
    Object.assign(state, change);
    history.replaceState(null, '', addressOfState(state));
  }

  const rollView = new RollView(rollEngine, (change) => {
    // Two troops in the One roll view keep every pair compared (troops 3) of whole battles.
    const kept = change.troops === '2' && String(state.troops).trim() === '3' ? { ...change, troops: '3' } : change;
    remember(kept);
    battleView.showDice(kept);
    tableView.showDice(kept);
  });
  // The battle view's switches are the table's rules too.
  const battleView = new BattleView(new EngineClient(), (change) => {
    remember(change);
    tableView.showDice({ troops: change.troops ?? state.troops, ties: change.ties, balanced: change.balanced });
  });
  const tableView = new TableView(new EngineClient(), remember);
  // The Plan view starts its worker when it is first shown.
  let planView = null;
  let planShown = null;
  function showPlan() {
    planView ??= new PlanView(new EngineClient(), remember);
    planShown ??= planView.show(state);
    planShown.then(() => { if (!planView.current) planView.schedule(); });
  }

  const tabs = [...document.querySelectorAll('[role="tab"]')];
  function choose(view, focus = false) {
    for (const tab of tabs) {
      const selected = tab.id === `tab-${view}`;
      tab.setAttribute('aria-selected', String(selected));
      tab.tabIndex = selected ? 0 : -1;
      document.getElementById(tab.getAttribute('aria-controls')).hidden = !selected;
      if (selected && focus) tab.focus();
    }
    remember({ view });
    if (view === 'battle' && !battleView.current) battleView.schedule();
    if (view === 'table' && !tableView.current) tableView.schedule();
    if (view === 'plan') showPlan();
  }
  for (const tab of tabs) {
    tab.addEventListener('click', () => choose(tab.id.slice(4)));
    tab.addEventListener('keydown', (event) => {
      const at = tabs.indexOf(tab);
      const next = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: tabs.length - 1 }[event.key];
      if (next === undefined) return;
      event.preventDefault();
      choose(tabs[(next + tabs.length) % tabs.length].id.slice(4), true);
    });
  }
  for (const link of ['set-dice', 'table-set-dice']) {
    document.getElementById(link).addEventListener('click', (event) => {
      event.preventDefault();
      choose('roll');
      document.getElementById('attacker-use-1').focus();
    });
  }

  const pageMessage = document.getElementById('page-message');
  // `said`: a text of the module's, or a sentence of the page's (language.js' later).
  const say = (said) => {
    showText(pageMessage, () => wordsOf(said));
    pageMessage.hidden = pageMessage.textContent === '';
  };
  say(presetProblem);

  // Settings files, in the window's format: opened by upload, saved by download. Their own
  // worker, so that neither ends a question of a view.
  const files = new EngineClient();
  const settingsInput = document.getElementById('settings-open');
  settingsInput.addEventListener('change', async () => {
    const file = settingsInput.files[0];
    settingsInput.value = '';
    if (!file) return;
    // Enough bytes for the library to tell a file too large for a setup.
    const bytes = new Uint8Array(await file.slice(0, 1 << 20).arrayBuffer());
    const reply = await files.ask('readSettings', { bytes, fileName: file.name });
    if (!reply?.settings) {
      say(reply?.problem ?? reply?.error ?? '');
      return;
    }
    say('');
    const { settings } = reply;
    remember({
      attacker: settings.attacker, defender: settings.defender, 'attacker-add': settings.attackerAdd,
      'defender-add': settings.defenderAdd, troops: settings.troops,
      attackers: settings.attackers, defenders: settings.defenders, 'stop-at': settings.stopAt,
      ties: settings.ties, balanced: settings.balanced, balance: settings.balance,
    });
    battleView.show(state);
    tableView.showDice(state);
    await rollView.open(state);
    if (state.view === 'battle') battleView.schedule();
  });
  document.getElementById('settings-save').addEventListener('click', async () => {
    const settings = {
      attacker: state.attacker, defender: state.defender, attackerAdd: state['attacker-add'],
      defenderAdd: state['defender-add'], troops: state.troops,
      attackers: state.attackers, defenders: state.defenders, stopAt: state['stop-at'],
      ties: state.ties, balanced: state.balanced, balance: state.balance,
    };
    const reply = await files.ask('writeSettings', { settings });
    if (!reply?.text) {
      say(reply?.problem ?? reply?.error ?? '');
      return;
    }
    say('');
    saveFile(new Blob([reply.text], { type: 'application/json' }), 'quarn-odds-settings.json');
  });

  battleView.show(state);
  tableView.show(state);
  choose(state.view);
  // The address may give the dice in any form the command line reads ("3d8"): once they are in
  // the boxes, the boxes speak for them.
  rollView.open(state, presetBoxes);
  rollView.listPresets();
  remember({ lang: await speaking });
  offerLanguages((lang) => remember({ lang }));
}

if (!(await takeOverWaitingVersion())) {
  startPage();
  if ('serviceWorker' in navigator) {
    followVersions().catch(() => {
      // Without a service worker the page still works; it is only not available offline.
    });
  }
}
