#!/usr/bin/env bash
# Checks a built package without installing it: the desktop entry, the AppStream metadata and
# lintian. Usage: scripts/check-package.sh PACKAGE.deb
set -euo pipefail
package="$(realpath "${1:?usage: check-package.sh PACKAGE.deb}")"

# The lintian warnings we accept, each explained in the developer guide's Packaging section (docs/developer-guide.md).
explained_warnings=(
  package-section-games-but-has-usr-bin
)

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$package" "$tree"

echo "== desktop-file-validate =="
desktop-file-validate "$tree/usr/share/applications/quarn-odds.desktop"
echo "the desktop entry is valid"

echo "== appstreamcli validate =="
metainfo=("$tree"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}"
# The whole tree too: the launchable desktop id must name the desktop entry that is shipped.
appstreamcli validate-tree --no-net "$tree"

echo "== lintian =="
# lintian exits non-zero on errors by itself; the warnings are judged below.
status=0
report="$(lintian --display-info --pedantic "$package" 2>&1)" || status=$?
report="$(grep -v '^running with root privileges' <<< "$report" || true)"
echo "${report:-lintian: nothing to report}"
if ((status != 0)); then
  echo "lintian found errors (exit status $status)." >&2
  exit 1
fi
unexplained=()
while read -r level _ tag _; do
  [[ "$level" == "E:" ]] && unexplained+=("$tag")
  if [[ "$level" == "W:" ]] && ! printf '%s\n' "${explained_warnings[@]}" | grep -qx "$tag"; then
    unexplained+=("$tag")
  fi
done <<< "$report"
if ((${#unexplained[@]} > 0)); then
  echo "lintian: errors or warnings the developer guide does not explain: ${unexplained[*]}" >&2
  exit 1
fi
echo "lintian: no errors, and every warning is explained in the developer guide"
