// The page: two views on one state, which the address holds, every answer worked out in a
// Web Worker.
import { addressOfState, stateFromAddress } from './state.js';
import { EngineClient } from './engine-client.js';
import { RollView } from './roll-view.js';
import { BattleView } from './battle-view.js';
import { PlanView } from './plan-view.js';

const state = stateFromAddress(location.search);
if (new URLSearchParams(location.search).get('view') === 'plan') state.view = 'plan';

function remember(change) {
  Object.assign(state, change);
  history.replaceState(null, '', addressOfState(state));
}

const rollView = new RollView(new EngineClient(), (change) => {
  remember(change);
  battleView.showDice(change);
});
const battleView = new BattleView(new EngineClient(), remember);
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
document.getElementById('set-dice').addEventListener('click', (event) => {
  event.preventDefault();
  choose('roll');
  document.getElementById('attacker-use-1').focus();
});

battleView.show(state);
choose(state.view);
// The address may give the dice in any form the command line reads ("3d8"): once they are in
// the boxes, the boxes speak for them.
if (await rollView.show(state)) rollView.changed(0);

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without a service worker the page still works; it is only not available offline.
  });
}
