#!/usr/bin/env bash
# Installs what is missing, builds Skladix, installs it into its program folder and starts it there.
# The program keeps its data next to its executable, so the program folder is also the data folder:
# rebuilding or removing the build tree never touches the shop's data.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh

prefix="${SKLADIX_HOME:-$HOME/Skladix}"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKLADIX_TESTS=OFF -DSKLADIX_BENCH=OFF
cmake --build build/release
cmake --install build/release --prefix "$prefix"
# The desktop's menu looks in the user's data folder, not in the program folder.
data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
install -Dm644 "$prefix/share/applications/skladix.desktop" "$data_home/applications/skladix.desktop"
install -Dm644 "$prefix/share/icons/hicolor/scalable/apps/skladix.svg" \
  "$data_home/icons/hicolor/scalable/apps/skladix.svg"
cd "$prefix"
# A program folder that holds no data file yet is a new shop: the program gives it empty data files.
exec "$prefix/skladix" --init
