#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer + UndefinedBehaviorSanitizer and runs the whole suite.
#   scripts/test.sh                 the suite once, then the Debian package and its checks,
#                                   then the fuzz harnesses
#   scripts/test.sh --repeat N [-R REGEX]
#                                   the suite (or the tests matching REGEX) N times in a row,
#                                   stopping at the first failure; no package, no fuzzing
#   scripts/test.sh --paquet        only the Debian package and its checks
set -euo pipefail
repeat=0
filter=()
seulement_paquet=0
while [ $# -gt 0 ]; do
  case "$1" in
    --repeat) repeat="$2"; shift 2 ;;
    -R) filter=(-R "$2"); shift 2 ;;
    --paquet) seulement_paquet=1; shift ;;
    *) echo "usage: $0 [--repeat N] [-R REGEX] | --paquet" >&2; exit 2 ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

# The Debian package, from a Release build installed under /usr: its dependencies, and the
# installed tree it holds (files, desktop entry, the program running from it under xvfb-run).
paquet() {
  local build="$root/build/paquet"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
  cmake --build "$build" -j"$(nproc)"
  "$root/tests/install/verifie_paquet.sh" "$build"
}
if [ "$seulement_paquet" -eq 1 ]; then
  paquet
  exit 0
fi
build="$root/build/test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVARNEL_TESTS=ON -DVARNEL_SANITIZE=ON -DVARNEL_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
if [ "$repeat" -gt 0 ]; then
  exec ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --repeat until-fail:"$repeat" "${filter[@]}"
fi
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" "${filter[@]}"
paquet

# Fuzz harnesses: a short, reproducible run of each (fixed seed, fixed number of inputs), so a
# decoder or parser that crashes on outside bytes fails the suite. Longer runs: see fuzz/CMakeLists.txt.
fuzz="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNEL_FUZZ=ON >/dev/null
harnesses=$(cmake --build "$fuzz" --target help | sed -n 's/^\.\.\. \(fuzz_[a-z0-9_]*\)$/\1/p' | grep -v _autogen)
cmake --build "$fuzz" -j"$(nproc)" --target $harnesses >/dev/null
# Each starts from its seed corpus in fuzz/corpus/<name>; what it finds goes to a scratch
# folder, never into the repository.
trouvailles=$(mktemp -d)
# AddressSanitizer's quarantine (256 MB by default) counts in the RSS that -rss_limit_mb
# watches: a smaller one leaves the limit to catch a harness that really runs away.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=64"
trap 'rm -rf "$trouvailles"' EXIT
for name in $harnesses; do
  log="$fuzz/$name.log"
  mkdir -p "$trouvailles/$name"
  graines=()
  [ -d "$root/fuzz/corpus/$name" ] && graines=("$root/fuzz/corpus/$name")
  if ! "$fuzz/fuzz/$name" -seed=1 -runs=20000 -rss_limit_mb=512 "$trouvailles/$name" "${graines[@]}" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz: $name FAILED (whole output in $log)"
    exit 1
  fi
  echo "fuzz: $name $(grep '^Done' "$log")"
done
