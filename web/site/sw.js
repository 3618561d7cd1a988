// The service worker: keeps the whole site in a cache at the first visit and answers from it,
// so that the page works with no network. The build names the cache after the site's content.
// A new version is fetched past the browser's HTTP cache, whose copies could be of the old one,
// and then waits: the page lets it take over only as it loads (app.js), so that an open page
// never runs files of two versions. The catalogue of every language in lang/languages.json is
// kept too, so that the page speaks each offline.
const cacheName = 'quarn-odds-@SITE_VERSION@';
const files = [
  './', 'index.html', 'style.css', 'app.js', 'state.js', 'engine-client.js', 'roll-view.js',
  'battle-view.js', 'table-view.js', 'charts.js', 'save-file.js', 'worker.js', 'quarn-odds.mjs',
  'plan-view.js', 'plan-drawing.js', 'plan-state.js', 'play-view.js', 'hold-view.js', 'language.js',
  'lang/languages.json', 'quarn-odds.wasm', 'quarn-words.mjs', 'quarn-words.wasm', 'manifest.webmanifest', 'icon.svg',
  'icon-192.png', 'icon-512.png',
];

const fresh = (file) => new Request(file, { cache: 'reload' });

// The catalogues, which the build makes from the PO files: lang/<code>.json for each language
// but English, the sources' own.
async function catalogueFiles() {
  const languages = await (await fetch(fresh('lang/languages.json'))).json();
  return languages.map(([code]) => code).filter((code) => code !== 'en').map((code) => `lang/${code}.json`);
}

self.addEventListener('install', (event) => {
  event.waitUntil(Promise.all([caches.open(cacheName), catalogueFiles()])
    .then(([cache, catalogues]) => cache.addAll([...files, ...catalogues].map(fresh))));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== cacheName).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  // The page's address carries its state in the query: every such address is the one page.
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(event.request, { ignoreSearch: event.request.mode === 'navigate' }))
    .then((cached) => cached ?? fetch(event.request)));
});
