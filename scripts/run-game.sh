#!/usr/bin/env bash
# Builds the game in release mode and runs it; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target grimhalde
exec build/release/app/grimhalde "$@"
