#!/usr/bin/env bash
# Builds the game for 64-bit ARM Linux with Debian's cross compiler and runs the whole suite on
# this machine through qemu-user. The arm64 libraries come from Debian's arm64 packages,
# downloaded by apt into a private folder and unpacked into a sysroot there: nothing is installed
# over this machine's own packages, and its dpkg and apt settings stay as they are.
#
#   scripts/cross-arm64.sh [--no-tests] [--jobs N] [-- CTEST_ARGS...]
#
# Everything lands in build/cross-arm64/: apt/ (the private package lists and downloads),
# sysroot/, and build/ (the CMake build tree).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${GRIMHALDE_CROSS_DIR:-$root/build/cross-arm64}"
jobs=4
run_tests=1
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --no-tests) run_tests=0 ;;
    --jobs) jobs="$2"; shift ;;
    --) shift; ctest_args=("$@"); break ;;
    *) echo "cross-arm64.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done

# The host's tools: the cross compiler and the user-mode emulator (Debian packages), besides the
# project's own build tools.
"$root/scripts/install-deps.sh"
"$root/scripts/install-deps.sh" g++-aarch64-linux-gnu qemu-user-static

# The project's libraries (as in install-deps.sh), the C and C++ runtime to link against, and what
# the game opens at run time: Mesa's software renderer, OpenAL Soft, SDL and libcurl.
target_packages=(
  libc6-dev libstdc++-12-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libgles-dev libegl-dev
  libbullet-dev libopenal-dev libsndfile1-dev libogg-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcurl4-openssl-dev
  libstb-dev libglm-dev libcli11-dev libzip-dev
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0 libopenal1 libsdl2-2.0-0 libcurl4
)

apt_dir="$out/apt"
sysroot="$out/sysroot"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial"
touch "$apt_dir/status"
# apt with its own state: an empty package database and arm64 as the only architecture, so it
# resolves the whole arm64 closure and only downloads it. The machine's sources are reused.
apt_private=(
  -o "APT::Architecture=arm64" -o "APT::Architectures::=arm64"
  -o "Dir::State=$apt_dir" -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::State::status=$apt_dir/status"
  -o "Dir::Cache=$apt_dir" -o "Dir::Cache::Archives=$apt_dir/archives"
  -o "Debug::NoLocking=true" -o "APT::Install-Recommends=false"
)
stamp="$sysroot/.packages"
wanted="$(printf '%s\n' "${target_packages[@]}")"
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$wanted" ]; then
  echo "Downloading the arm64 packages into $apt_dir"
  apt-get "${apt_private[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive apt-get "${apt_private[@]}" install -y -qq --download-only \
    "${target_packages[@]}"
  echo "Unpacking $(ls "$apt_dir"/archives/*.deb | wc -l) packages into $sysroot"
  rm -rf "$sysroot"
  mkdir -p "$sysroot"
  for deb in "$apt_dir"/archives/*.deb; do
    dpkg-deb -x "$deb" "$sysroot"
  done
  # Absolute links point into the machine's own tree: make them point inside the sysroot.
  find "$sysroot" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    target="$(readlink "$link")"
    ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
  done
  printf '%s\n' "$wanted" > "$stamp"
fi

build="$out/build"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/arm64-linux-gnu.cmake" \
  -DGRIMHALDE_ARM64_SYSROOT="$sysroot" "${launcher[@]}"
start=$(date +%s)
nice cmake --build "$build" -- -j"$jobs"
echo "Built for arm64 in $(( $(date +%s) - start )) s"
file "$build/app/grimhalde"

[ "$run_tests" -eq 1 ] || exit 0
# Tests that start the game by its path reach it through build/app/grimhalde-emulated; the
# children they start find the arm64 loader and libraries through QEMU_LD_PREFIX.
export QEMU_LD_PREFIX="$sysroot"
# The emulated game runs several times slower: tests that drive it wait that much longer.
export GRIMHALDE_TEST_TIME_SCALE="${GRIMHALDE_TEST_TIME_SCALE:-5}"
start=$(date +%s)
status=0
nice xvfb-run -a -s "-screen 0 1280x720x24" \
  ctest --test-dir "$build" -j"$jobs" --timeout 1800 --output-on-failure "${ctest_args[@]}" || status=$?
echo "The arm64 suite under qemu took $(( $(date +%s) - start )) s"
exit "$status"
