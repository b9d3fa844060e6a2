#!/usr/bin/env bash
# Takes the pictures of the window on the screens schools have again, from the running window
# against the emulated interface under Xvfb, into docs/images/:
#   ecran-1024x600.png            a netbook's 1024×600 screen
#   ecran-200.png (and -detail)   a 2048×1200 screen at 200 % (QT_SCALE_FACTOR=2)
#   ecran-1280x720-f6.png         a projector's 1280×720 screen, read-outs full screen (F6)
#   scripts/screen-shots.sh [BUILD_DIR]     (default: build/dev, configured with VARNEL_TESTS=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
captures=$(scripts/ui-captures.sh "${1:-build/dev}")
images=docs/images
# No session bus (nothing to talk to under Xvfb), the X platform, an instance name of its own.
export DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb VARNEL_INSTANCE="screen-shots-$$"
xvfb-run -a -s "-screen 0 1024x600x24" "$captures" --ecran "$images/ecran-1024x600.png"
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2048x1200x24" "$captures" --ecran "$images/ecran-200.png"
xvfb-run -a -s "-screen 0 1280x720x24" "$captures" --ecran --voltmetres "$images/ecran-1280x720-f6.png"
