// The folder server of `scripts/web.sh serve` and the browser tests: it serves the site's
// files with their types, and nothing outside the folder, whatever the address.
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { after, before, test } from 'node:test';
import { serveFolder } from '../tools/serve.mjs';

let server;
before(async () => {
  server = await serveFolder(new URL('../site', import.meta.url).pathname, 0);
});
after(() => server.close());

// Sends the path exactly as written: a client such as fetch would tidy "..".
function get(path) {
  return new Promise((resolve, reject) => {
    request({ host: '127.0.0.1', port: server.address().port, path }, (response) => {
      response.resume();
      response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'] }));
    }).on('error', reject).end();
  });
}

const addresses = [
  ['the page at the root', '/?view=battle&attackers=10', 200, 'text/html; charset=utf-8'],
  ['a module', '/app.js', 200, 'text/javascript; charset=utf-8'],
  ['the manifest', '/manifest.webmanifest', 200, 'application/manifest+json'],
  ['a missing file', '/nothing.js', 404, 'text/plain'],
  ['a climb out of the folder', '/../../../etc/passwd', 404, 'text/plain'],
  ['dots the address tidies away', '/%2e%2e/%2e%2e/%2e%2e/etc/passwd', 404, 'text/plain'],
  ['a climb hidden in escaped slashes', '/..%2f..%2f..%2fetc%2fpasswd', 403, undefined],
  ['a sibling folder whose name starts as the folder\'s', '/..%2fsite-other%2findex.html', 403, undefined],
  ['a broken escape', '/%E0%A4%A', 400, 'text/plain'],
];

for (const [name, path, status, type] of addresses) {
  test(name, async () => {
    assert.deepEqual(await get(path), { status, type });
  });
}

test('the server still answers after every bad address', async () => {
  assert.equal((await get('/index.html')).status, 200);
});
