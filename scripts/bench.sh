#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: scripts/bench.sh [name...] (graph, ...).
# Without a name every bench_* program runs. Extra Google Benchmark flags go after "--".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build/bench"
names=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do names+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARNEL_BENCH=ON >/dev/null
if [ ${#names[@]} -eq 0 ]; then
  mapfile -t names < <(cmake --build "$build" --target help | grep -o 'bench_[A-Za-z0-9_]*' | grep -v '_autogen$' | sed 's/^bench_//' | sort -u)
fi
programs=()
for n in "${names[@]}"; do
  cmake --build "$build" --target "bench_$n" -j2 >/dev/null
  programs+=("$build/bench/bench_$n")
done
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
for p in "${programs[@]}"; do
  echo "== $(basename "$p")"
  "$p" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done
