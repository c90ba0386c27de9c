#!/usr/bin/env bash
# Builds the game in release mode and runs it; extra arguments go to the game. The game runs in
# the caller's folder, so relative --script, --screenshot and dump paths mean what they say.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
    cd "$root"
    scripts/install-deps.sh
    # Configured once; after that the build itself re-runs CMake when a CMakeLists.txt changed.
    if [ ! -f build/release/build.ninja ]; then
        cmake --preset release >/dev/null
    fi
    cmake --build --preset release --target grimhalde
) >&2
exec "$root/build/release/app/grimhalde" "$@"
