#!/usr/bin/env bash
# Builds the game in release mode and runs it; extra arguments go to the game. The game runs in
# the caller's folder, so relative --script, --screenshot and dump paths mean what they say.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
    cd "$root"
    scripts/install-deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release --target grimhalde
) >&2
exec "$root/build/release/app/grimhalde" "$@"
