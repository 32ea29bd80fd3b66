#!/usr/bin/env bash
# Builds the Debian package of Skladix, build/package/skladix_<version>_<arch>.deb: a Release build
# installed into the system's folders, whose program keeps its data in the user's data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh

# Debian's hardening flags (stack protector, fortified functions, relocations read-only and bound at
# start), without debug information, which the package strips anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cxxflags=${cxxflags//-g /}
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKLADIX_SYSTEM_INSTALL=ON \
  -DSKLADIX_TESTS=OFF -DSKLADIX_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build build/package
rm -f build/package/skladix_*.deb
(cd build/package && cpack -G DEB)
