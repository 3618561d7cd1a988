#!/usr/bin/env bash
# Sets everything up, builds the release preset and the Debian package from its install rules,
# and prints the package's path as the last line.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release

out="$root/build/release/package"
rm -rf "$out"
cpack --config build/release/CPackConfig.cmake -B "$out"
shopt -s nullglob
packages=("$out"/quarn-odds_*.deb)
if ((${#packages[@]} != 1)); then
  echo "package.sh: expected one package in $out, found ${#packages[@]}." >&2
  exit 1
fi
echo "${packages[0]}"
