#!/usr/bin/env bash
# Sets everything up, builds the calculator and opens it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release --target quarn-odds
exec ./build/release/app/quarn-odds
