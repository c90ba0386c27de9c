#!/usr/bin/env bash
# Builds everything in release mode and runs every test, the asset validation among them; then
# compiles and links the build that links SDL, OpenAL Soft and libcurl as a phone's package does
# (LINKED=0 leaves it out; its tests are built, not run: they check the on-demand opening).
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
  cmake --build --preset linked
fi
