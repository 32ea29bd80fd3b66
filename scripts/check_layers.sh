#!/usr/bin/env bash
# Fails on an include that runs against the layers: the core includes only Qt Core and itself, a
# core subsystem only the ground floor (store/) and itself, the windows of one subsystem only the
# windows' common part, their own subsystem and the core, and nothing below app/ includes app/.
set -euo pipefail
cd "$(dirname "$0")/.."

qtheaders=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
qtcore=$qtheaders/QtCore
# Qt SQL has no windows; only the server's store talks to a database.
qtsql=$qtheaders/QtSql
# Folders each core subsystem may include besides itself: the ground floor, and the subsystems it
# builds on (a restore settles a sale first; start-up recovery runs before everything else; the files
# store holds the intents of the sale and the restore).
declare -A core_uses=(
  [store]=""
  [catalog]="store" [sales]="store stock" [reports]="store" [backup]="store sales reports barcodes stock" [settings]="store"
  [startup]="store sales backup stock import" [files]="store sales backup barcodes stock import"
  [slip]="store sales settings"
  [barcodes]="store settings"
  [till]="store sales barcodes"
  [stock]="store reports barcodes"
  [import]="store settings stock barcodes"
  [server]="store stock barcodes backup sales"
  [sync]="store"
)
failed=0
fail() {
  echo "layers: $1" >&2
  failed=1
}

for file in $(git ls-files 'core/*.h' 'core/*.cpp' 'gui/*.h' 'gui/*.cpp'); do
  layer=${file%%/*}
  rest=${file#*/}
  sub=${rest%%/*}
  while read -r line; do
    if [[ $line =~ ^#include\ \<(Q[A-Za-z]*)\> ]] || [[ $line =~ ^#include\ \<Qt[A-Za-z]*/(Q[A-Za-z]*)\> ]]; then
      header=${BASH_REMATCH[1]}
      if [[ $layer == core && $sub == server && -e $qtsql/$header ]]; then
        :
      elif [[ $layer == core && ! -e $qtcore/$header ]]; then
        fail "$file: <$header> is not a Qt Core header"
      fi
    elif [[ $line =~ ^#include\ \"(([a-z_]+)/[^\"]+)\" ]]; then
      included=${BASH_REMATCH[1]}
      target=${BASH_REMATCH[2]}
      if [[ $layer == core ]]; then
        [[ -e core/$included ]] || fail "$file: $included is not in the core"
        [[ $target == "$sub" || " ${core_uses[$sub]-} " == *" $target "* ]] ||
          fail "$file: core/$sub may not include $target/"
      elif [[ ! -e core/$included ]]; then
        [[ -e gui/$included ]] || fail "$file: $included is neither in the core nor in the windows"
        [[ $target == "$sub" || $target == common ]] ||
          fail "$file: $included belongs to the windows of another subsystem"
      fi
    fi
  done < <(grep -E '^#include' "$file")
done
exit $failed
