#!/usr/bin/env bash
# Sets everything up, builds everything and runs every test: the native suite, then the web
# edition's (the module against the native program, the page in chromium).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release
QT_QPA_PLATFORM=offscreen ctest --preset release -j "$(nproc)"

echo "== The library reference: Doxygen over the public headers, warnings as errors =="
bash scripts/reference.sh

echo "== The web edition: the module against the native program, the page in chromium =="
site="$(bash scripts/web.sh build | tail -n 1)"
# Every test file of the page, the languages' included.
QUARN_WEB_SITE="$site" QUARN_ODDS_CLI=build/release/app/quarn-odds-cli \
  node --test --test-concurrency=1 web/test/*.test.mjs
