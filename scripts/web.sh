#!/usr/bin/env bash
# The web edition. `bash scripts/web.sh build` installs what is missing (the Debian packages of
# scripts/debian-packages.txt, Emscripten among them, and the test tools pinned in
# web/package-lock.json), builds the module quarn-odds.mjs with Emscripten and assembles the
# site in one folder, whose path is the last line printed. `bash scripts/web.sh serve` does the
# same, then serves the site on http://127.0.0.1:8080/ and prints the address.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
command="${1:-build}"
if [[ "$command" != build && "$command" != serve ]]; then
  echo "usage: bash scripts/web.sh build|serve" >&2
  exit 2
fi

bash scripts/setup.sh >&2
if ! command -v npm > /dev/null; then
  apt-get install -y -q --no-install-recommends npm >&2
fi
# Debian's emcc runs its JavaScript tools with the machine's node, which may not be Debian's own.
export NODE_PATH=/usr/share/nodejs
if [[ ! -d web/node_modules || web/package-lock.json -nt web/node_modules ]]; then
  (cd web && npm ci --no-audit --no-fund) >&2
fi

build="build/web"
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUARN_BUILD_WINDOW=OFF -DQUARN_BUILD_CLI=ON -DBUILD_TESTING=OFF \
  -DQUARN_INSTALL_LIBRARIES=OFF -DQUARN_WERROR=ON -DCMAKE_CXX_FLAGS=-fexceptions >&2
cmake --build "$build" --target quarn-odds-web quarn-words-web -j 2 >&2

# The site: the page's files, its catalogues made from the PO files (lang/<code>.json for each
# language of po/LINGUAS) and the module; the service worker's cache is named after the
# content, so that a new site replaces the cached one.
site="$build/site"
rm -rf "$site"
mkdir -p "$site"
cp -r web/site/. "$site/"
node web/tools/catalogues.mjs po "$site"
cp "$build/web/quarn-odds.mjs" "$build/web/quarn-odds.wasm" "$build/web/quarn-words.mjs" \
  "$build/web/quarn-words.wasm" "$site/"
node web/tools/die-icon.mjs "$site" 192 512
version="$(cd "$site" && find . -type f ! -name sw.js -print0 | sort -z | xargs -0 cat | sha256sum | cut -c1-16)"
sed -i "s/@SITE_VERSION@/$version/" "$site/sw.js"

if [[ "$command" == serve ]]; then
  exec node web/tools/serve.mjs "$site" 8080
fi
echo "$root/$site"
