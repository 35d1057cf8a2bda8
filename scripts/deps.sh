#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libgl-dev
  libsqlcipher-dev libssl-dev sqlcipher
  mdbtools-dev
  fonts-arphic-uming fonts-wqy-microhei fonts-wqy-zenhei fonts-dejavu-core
  poppler-utils
  libzint-dev libzbar-dev zbar-tools
  libcups2-dev cups-daemon cups-client cups-core-drivers
  libfreexl-dev libzip-dev libxlsxwriter-dev
  xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
