#!/usr/bin/env bash
# Builds the library reference from the public headers' comments with Doxygen (Debian's
# doxygen package): build/reference/html/index.html. Any warning fails the build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if ! command -v doxygen > /dev/null; then
  echo "doxygen is missing: install Debian's doxygen package (bash scripts/setup.sh does)" >&2
  exit 1
fi
export QUARN_REFERENCE_OUTPUT="$root/build/reference"
mkdir -p "$QUARN_REFERENCE_OUTPUT"
doxygen docs/reference/Doxyfile
echo "$QUARN_REFERENCE_OUTPUT/html/index.html"
