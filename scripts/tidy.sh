#!/usr/bin/env bash
# Runs the pinned clang-tidy with the checks of .clang-tidy over every C++ source of the project (libraries,
# program, tests, benchmarks, fuzz entry points) and fails on any finding. Files may be given to check
# only those. Generated sources (moc, build settings) are not checked.
#
# A file that passed is not checked again while it, every header of the project, the build's flags, the
# checks and the installed tools stay the same; a changed header checks everything again.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_tidy=clang-tidy-14
build=build/tidy
jobs="${TIDY_JOBS:-$(($(nproc) < 8 ? $(nproc) : 8))}"

# Configuring is enough: no source includes a file the build makes, so nothing needs compiling.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp')
fi
checked=()
for f in "${files[@]}"; do
  grep -qF "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && checked+=("$f")
done
[ ${#checked[@]} -gt 0 ] || { echo "tidy: no file of the build to check" >&2; exit 1; }

passed="$build/passed"
mkdir -p "$passed"
common=$({
  "$clang_tidy" --version
  dpkg-query -W qt6-base-dev libgtest-dev libbenchmark-dev 2>/dev/null || true
  cat .clang-tidy "$build/compile_commands.json"
  git ls-files --cached --others --exclude-standard -z -- '*.h' | xargs -0 cat
} | sha1sum | cut -d' ' -f1)

echo "clang-tidy: ${#checked[@]} files, $jobs at a time"
# Each file's findings are printed in one piece, so parallel runs do not mix their lines.
printf '%s\0' "${checked[@]}" | xargs -0 -P "$jobs" -n 1 sh -c '
  key=$({ echo "$3 $4"; cat "$4"; } | sha1sum | cut -d" " -f1)
  [ -e "$2/$key" ] && exit 0
  if out=$("$0" -p "$1" --quiet "$4" 2>&1); then
    touch "$2/$key"
    exit 0
  fi
  printf "%s\n" "$out" | grep -v "warnings\? generated\.$"
  exit 1' "$clang_tidy" "$build" "$passed" "$common" || {
  echo "clang-tidy found faults (see above)" >&2
  exit 1
}
