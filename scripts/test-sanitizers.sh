#!/usr/bin/env bash
# Builds with the address and undefined-behaviour sanitizers and runs the engine, toolkit, game and
# hazard-sample tests (the app's tests, which start the executable again and again, stay with the
# release run).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset asan >/dev/null
cmake --build --preset asan
status=0
for area in animation assets audio core input physics platform render ui toolkit flow game hazards; do
  options=""
  # Tests that open a window: the system's D-Bus and display libraries keep memory at exit, which
  # the leak checker would count against each of them.
  case $area in platform | render) options="detect_leaks=0" ;; esac
  if [ -z "${DISPLAY:-}" ]; then
    ASAN_OPTIONS="$options" xvfb-run -a -s "-screen 0 1280x720x24" \
      ctest --test-dir "build/asan/tests/$area" -j "$(nproc)" --timeout 600 --output-on-failure || status=1
  else
    ASAN_OPTIONS="$options" \
      ctest --test-dir "build/asan/tests/$area" -j "$(nproc)" --timeout 600 --output-on-failure || status=1
  fi
done
exit $status
