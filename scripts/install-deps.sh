#!/usr/bin/env bash
# Installs every Debian package that building, testing and running wreckpark need. Idempotent.
set -euo pipefail

packages=(
  g++ clang libclang-rt-dev cmake ninja-build pkg-config git python3
  libbullet-dev libcurl4-openssl-dev libsqlite3-dev libssl-dev libexpat1-dev
  nlohmann-json3-dev libcli11-dev libstb-dev libspng-dev libjpeg62-turbo-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmcrypt-dev libcpp-httplib-dev libutfcpp-dev clang-format clang-tidy
  libsdl2-dev libimgui-dev libgl-dev fonts-noto-cjk python3-fonttools xvfb xauth time
  openjdk-17-jdk-headless python3-jsonschema libzstd-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages are already installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "install-deps: done"
