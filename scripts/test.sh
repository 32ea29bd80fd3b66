#!/usr/bin/env bash
# Installs what is missing, checks the formatting and the layers, builds Skladix with AddressSanitizer
# and UndefinedBehaviorSanitizer and runs every test headless, runs the tests of the threaded reading,
# orders, reports and CSV under ThreadSanitizer, runs clang-tidy, and builds and checks the Debian
# package.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
./scripts/format.sh --check
./scripts/check_layers.sh

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKLADIX_SANITIZE=ON -DSKLADIX_WERROR=ON
cmake --build build/test
(cd build/test && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$(nproc)")

# The server's store against a real PostgreSQL: a throwaway cluster that pg_virtualenv makes and drops,
# its address and user in PGHOST, PGPORT, PGUSER and PGPASSWORD.
pg_virtualenv -t -- env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  ./build/test/tests/core/server/skladix_core_server_tests --gtest_brief=1
# The whole program over such a server: tills started over it, side by side.
pg_virtualenv -t -- env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
  ./build/test/tests/app/skladix_app_server_tests --gtest_brief=1

# The core alone: the threads are all in it, and Qt's widgets are not built for ThreadSanitizer.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSKLADIX_TSAN=ON -DSKLADIX_WERROR=ON -DSKLADIX_BENCH=OFF
cmake --build build/tsan --target skladix_core_store_tests
TSAN_OPTIONS=halt_on_error=1 ./build/tsan/tests/core/store/skladix_core_store_tests \
  --gtest_filter='GoodsReadingTest.*:GoodsReadLaterTest.*:GoodsPrereadTest.*:GoodsOrderTest.*:GoodsOrderPartsTest.*:SortKeysTest.LeadKeys*:TableTextTest.*:WorkBlocks.*' --gtest_brief=1
cmake --build build/tsan --target skladix_core_reports_tests
TSAN_OPTIONS=halt_on_error=1 ./build/tsan/tests/core/reports/skladix_core_reports_tests \
  --gtest_filter='*SalesReportLongJournalTest.*:StockReportLongTableTest.*' --gtest_brief=1

./scripts/tidy.sh

# The Debian package, from a Release build: lintian, and a start of the program installed from it.
./scripts/package.sh
./scripts/check_package.sh build/package/skladix_*.deb
