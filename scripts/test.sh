#!/usr/bin/env bash
# Installs what is missing, builds Skladix with AddressSanitizer and UndefinedBehaviorSanitizer, runs
# clang-tidy and every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/format.sh --check

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKLADIX_SANITIZE=ON -DSKLADIX_WERROR=ON
cmake --build build/test
./scripts/tidy.sh
cd build/test
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$(nproc)"
