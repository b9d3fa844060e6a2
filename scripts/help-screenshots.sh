#!/usr/bin/env bash
# Takes the pictures of the help pages again from the running program against the emulated
# interface, into shell/aide/images/ (they are built into the program with the pages).
#   scripts/help-screenshots.sh [BUILD_DIR]     (default: build/dev, configured with VARNEL_TESTS=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/dev}"
captures=$(scripts/ui-captures.sh "$build")
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$captures" --aide shell/aide/images
# The annotated graph and the information window, taken on a run of their own.
graphe="$(mktemp -d)"
trap 'rm -rf "$graphe"' EXIT
QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" "$captures" --graphe "$graphe"
cp "$graphe/graphe-annote.png" "$graphe/information.png" shell/aide/images/
# The pictures are built into the program.
cmake --build "$build" -j2 --target varnel2
