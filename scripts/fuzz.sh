#!/usr/bin/env bash
# Builds the libFuzzer programs of the readers with clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs each for a while (seconds per target as the first argument, 60 by default) on a copy of its
# seed corpus. Findings are left as crash-* files in build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh --fuzz
seconds="${1:-60}"
targets=(goods_file category_file sales_journal settings_file restore_marker numbers)

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DSKLADIX_FUZZ=ON -DSKLADIX_SANITIZE=ON -DSKLADIX_TESTS=OFF -DSKLADIX_BENCH=OFF
cmake --build build/fuzz -j2 --target "${targets[@]/#/fuzz_}"

mkdir -p build/fuzz/findings
# The readers that take a path get their input through files: a memory file system keeps that fast.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
for t in "${targets[@]}"; do
  work="build/fuzz/corpus/$t"
  mkdir -p "$work"
  cp -n "fuzz/corpus/$t"/* "$work"/
  echo "== $t"
  ASAN_OPTIONS=detect_leaks=0 "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" \
    -max_len=16384 -artifact_prefix="build/fuzz/findings/$t-" "$work" 2>&1 | tail -n 3
done
