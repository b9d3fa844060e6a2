#!/usr/bin/env bash
# Builds the picture taker ui_captures and the emulator in BUILD_DIR (default: build/dev,
# configured with VARNEL_TESTS=ON when it is new) and prints the picture taker's path.
#   scripts/ui-captures.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVARNEL_TESTS=ON >&2
fi
cmake --build "$build" -j2 --target ui_captures zelmo-sim >&2
echo "$build/tests/ui/ui_captures"
