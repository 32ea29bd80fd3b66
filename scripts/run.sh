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
cd "$prefix"
exec "$prefix/skladix"
