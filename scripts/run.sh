#!/usr/bin/env bash
# Installs what is missing, builds the program and launches it on the emulated interface (--demo).
# Without a display it runs under xvfb-run, saves a screenshot of the window once the
# emulated interface is found, and prints where the picture is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
program="$build/app/varnel2"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" --demo "$@"
fi
mkdir -p "$root/shots"
shot="$root/shots/varnel2-demo.png"
rm -f "$shot"
# An instance name of its own: a copy already running elsewhere is left alone.
# Status 2: saved, but the interface was not found in time (the picture shows why).
status=0
VARNEL_INSTANCE="run-sh-$$" xvfb-run -a -s "-screen 0 1280x800x24" "$program" --demo --screenshot "$shot" "$@" >/dev/null || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 2 ] || exit "$status"
if [ ! -s "$shot" ]; then
  echo "No screenshot was written" >&2
  exit 1
fi
echo "Screenshot of the window: $shot"
