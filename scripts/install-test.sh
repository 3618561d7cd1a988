#!/usr/bin/env bash
# Installs a built package with apt-get on this machine, checks that the installed programs,
# manual pages and desktop entry work, then removes the package and checks that nothing of it
# is left. Needs root (or sudo). Usage: scripts/install-test.sh PACKAGE.deb
set -euo pipefail
package="$(realpath "${1:?usage: install-test.sh PACKAGE.deb}")"
name="$(dpkg-deb -f "$package" Package)"
version="$(dpkg-deb -f "$package" Version)"

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

is_installed() {
  dpkg-query -W -f='${db:Status-Status}' "$name" 2>/dev/null | grep -qv '^not-installed$'
}
fail() {
  echo "install test: $*" >&2
  exit 1
}

if is_installed; then
  echo "install test: removing the $name that was installed before, to start clean"
  $sudo apt-get purge -y -q "$name"
fi

# Every path the package holds, and which of them this machine had before (shared folders).
mapfile -t paths < <(dpkg-deb -c "$package" | awk '{print $6}' | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^$')
existed_before=()
for path in "${paths[@]}"; do
  if [[ -e "$path" || -L "$path" ]]; then existed_before+=("$path"); fi
done

# Whatever happens below, the machine is left without the package.
cleanup() {
  if is_installed; then $sudo apt-get purge -y -q "$name" >/dev/null || true; fi
}
trap cleanup EXIT

echo "== apt-get install $package =="
$sudo apt-get install -y -q "$package"
is_installed || fail "$name is not installed after apt-get install"

echo "== the window =="
command -v quarn-odds >/dev/null || fail "quarn-odds is not on the PATH"
window_version="$(quarn-odds --version)"
echo "$window_version"
[[ "$(head -n 1 <<< "$window_version")" == "quarn-odds $version (Qt "*")" ]] ||
  fail "quarn-odds --version does not start with 'quarn-odds $version (Qt ...)'"
man -w quarn-odds >/dev/null || fail "no manual page for quarn-odds"
echo "manual page: $(man -w quarn-odds)"

# The program the menu's desktop entry starts, with the option that quits once it is shown.
desktop=/usr/share/applications/quarn-odds.desktop
exec_line="$(sed -n 's/^Exec=//p' "$desktop")"
[[ -n "$exec_line" ]] || fail "$desktop has no Exec line"
read -r -a command_words <<< "$exec_line"
QT_QPA_PLATFORM=offscreen timeout 60 "${command_words[@]}" --quit-after-start ||
  fail "the window did not start and quit by itself (exit status $?)"
echo "the desktop entry's command '$exec_line' opened the window and quit"

echo "== the command-line program =="
command -v quarn-odds-cli >/dev/null || fail "quarn-odds-cli is not on the PATH"
cli_version="$(quarn-odds-cli --version)"
echo "$cli_version"
[[ "$(head -n 1 <<< "$cli_version")" == "quarn-odds-cli $version" ]] ||
  fail "quarn-odds-cli --version does not start with 'quarn-odds-cli $version'"
man -w quarn-odds-cli >/dev/null || fail "no manual page for quarn-odds-cli"
echo "manual page: $(man -w quarn-odds-cli)"
# Byte for byte: five lines, each ending in a line break, no trailing blanks.
work="$(mktemp -d)"
printf '%s\n' \
  "There are 7,776 possible rolls." \
  "The attacker takes two 2,890 times (37.17%)." \
  "There are 2,611 splits (33.58%)." \
  "The defender takes two 2,275 times (29.26%)." \
  "If there are 100 defenders, there will be 93 rolls and the attackers will lose 85 troops." \
  > "$work/expected"
quarn-odds-cli roll > "$work/actual" || fail "quarn-odds-cli roll failed"
if ! cmp -s "$work/expected" "$work/actual"; then
  diff "$work/expected" "$work/actual" >&2 || true
  fail "quarn-odds-cli roll does not print the report of the opening values"
fi
rm -rf "$work"
echo "quarn-odds-cli roll printed the report of the opening values"

echo "== apt-get remove $name =="
$sudo apt-get remove -y -q "$name"
is_installed && fail "$name is still known to dpkg after removal (it should have no configuration files)"
left=()
for path in "${paths[@]}"; do
  if [[ -e "$path" || -L "$path" ]] && ! printf '%s\n' "${existed_before[@]}" | grep -qxF "$path"; then
    left+=("$path")
  fi
done
((${#left[@]} == 0)) || fail "left behind after removal: ${left[*]}"
echo "removed: none of the package's ${#paths[@]} paths is left, except folders the system had before"
echo "install test: passed"
