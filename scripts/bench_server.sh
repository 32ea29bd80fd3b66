#!/usr/bin/env bash
# The server's benchmarks beside the files' over the same goods, against a throwaway PostgreSQL that
# pg_virtualenv makes and drops (-t: its own cluster folder, so runs beside others do not meet).
# Extra arguments go to the benchmark program, e.g. --benchmark_repetitions=5.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKLADIX_TESTS=OFF >/dev/null
cmake --build build/bench --target skladix_bench
pg_virtualenv -t -- ./build/bench/bench/skladix_bench \
  --benchmark_filter='^(FilesStartUp|ServerStartUp|ServerLoadGoods|ServerRows|FilesSale|ServerSale)/' "$@"
