#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only when some are missing.
# With package names as arguments, installs those instead (scripts/cross-arm64.sh's cross tools).
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libgles-dev libegl-dev
  libbullet-dev libopenal-dev libsndfile1-dev libogg-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcurl4-openssl-dev
  libstb-dev libglm-dev libcli11-dev libzip-dev
  fonts-dejavu-core xvfb xauth
  dpkg-dev file desktop-file-utils appstream lintian
  glslang-tools openssl
)
if [ $# -gt 0 ]; then packages=("$@"); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
