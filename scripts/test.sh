#!/usr/bin/env bash
# Builds everything in release mode and runs every test, the asset validation among them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
preset="${PRESET:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# Render tests need a display; Xvfb gives one with Mesa's software rasteriser.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset"
fi
ctest --preset "$preset"
