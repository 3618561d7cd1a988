// Serves a folder over HTTP on 127.0.0.1 for trying the site and for its browser tests:
// node serve.mjs FOLDER [PORT]. Prints the address once it listens. Every answer says to check
// with the server before using a copy, unless `maxAge` (seconds) lets the browser keep its
// copies that long, as a server with caching set up would.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

export function serveFolder(folder, port = 8080, { maxAge } = {}) {
  const root = path.resolve(folder);
  const server = createServer(async (request, response) => {
    let file;
    try {
      file = path.join(root, decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname));
    } catch {
      response.writeHead(400, { 'Content-Type': 'text/plain' }).end('Bad address');
      return;
    }
    // Nothing outside the folder, however the address is written.
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if ((await stat(file)).isDirectory()) file = path.join(file, 'index.html');
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
        'Cache-Control': maxAge === undefined ? 'no-cache' : `max-age=${maxAge}`,
      });
      response.end(body);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found');
    }
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  const server = await serveFolder(folder ?? '.', Number(port ?? 8080));
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
