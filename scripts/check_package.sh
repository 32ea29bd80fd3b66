#!/usr/bin/env bash
# Checks a Debian package of Skladix: lintian finds no error in it, and the program installed from it
# into a throwaway root starts headless for a new user, makes its data folder with a new shop's files
# under the user's data folder, writes nothing beside itself, and ends cleanly.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 skladix_<version>_<arch>.deb" >&2; exit 2; }
deb=$(realpath "$1")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package: $1" >&2
  [ -s "$work/stderr" ] && sed 's/^/  /' "$work/stderr" >&2
  exit 1
}

echo "lintian $(basename "$deb"):"
lintian --fail-on error --display-info "$deb" || fail "lintian reports an error"

# Plugins are loaded at run time, so the library dependencies the build finds do not name them.
depends=$(dpkg-deb -f "$deb" Depends)
for plugin in qt6-qpa-plugins libqt6sql6-psql; do
  [[ ", $depends," == *", $plugin"[\ ,]* ]] || fail "the package does not depend on $plugin: $depends"
done

dpkg -x "$deb" "$work/root"
program="$work/root/usr/bin/skladix"
[ -x "$program" ] || fail "no usr/bin/skladix"
for f in usr/share/applications/skladix.desktop usr/share/icons/hicolor/scalable/apps/skladix.svg \
  usr/share/man/man1/skladix.1.gz usr/share/man/ru/man1/skladix.1.gz usr/share/doc/skladix/copyright; do
  [ -f "$work/root/$f" ] || fail "not in the package: $f"
done
grep -qx 'Exec="skladix"' "$work/root/usr/share/applications/skladix.desktop" ||
  fail "the desktop entry does not start the installed program"

# A new user: an empty home, nothing of the caller's environment. Every box goes to the standard output.
home="$work/home"
mkdir -m 700 "$home"
run() {
  env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$home" \
    timeout 120 "$program" "$@" 2>"$work/stderr"
}
version=$(dpkg-deb -f "$deb" Version)
[ "$(run --version)" = "Skladix $version" ] || fail "--version does not say Skladix $version"
run --help | grep -q -- '--data <папка>' || fail "--help does not offer --data"

data="$home/.local/share/Skladix"
out=$(run --start-and-quit) || fail "the first start ended with status $?"
[ "$out" = "$(printf 'Создана новая база. Данные хранятся в папке\n%s' "$data")" ] ||
  fail "the first start said: $out"
for f in Base.db List.db Sale.db; do
  [ -f "$data/$f" ] || fail "the first start made no $f in $data"
done
[ "$(ls "$work/root/usr/bin")" = skladix ] || fail "the program wrote beside itself: $(ls "$work/root/usr/bin")"

out=$(run --start-and-quit) || fail "the second start ended with status $?"
[ -z "$out" ] || fail "the second start said: $out"
echo "package: $(basename "$deb") installs and starts"
