#!/usr/bin/env bash
# Builds everything in release mode and runs every test, the asset validation among them; then
# compiles and links the game as a phone's package builds it, linking SDL, OpenAL Soft and libcurl
# (LINKED=0 leaves it out; only the executable and the libraries under it: the tests check the
# on-demand opening, and a second build of them would cost CI minutes for nothing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
preset="${PRESET:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# Render tests need a display; Xvfb gives one with Mesa's software rasteriser.
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset "$preset"
else
  ctest --preset "$preset"
fi
if [ "${LINKED:-1}" != 0 ] && [ "$preset" = release ]; then
  cmake --preset linked >/dev/null
  cmake --build --preset linked --target grimhalde
fi
