#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the application need.
# Idempotent and quiet when everything is already there.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libqt6svg6 breeze-icon-theme
          libsqlcipher-dev libpq-dev libsodium-dev libssl-dev libgtest-dev libgmock-dev libbenchmark-dev postgresql
          xvfb xauth poppler-utils fonts-dejavu-core xdg-utils libpng-dev zlib1g-dev clang-format
          libcsv-dev libxlsxwriter-dev
          qt6-translations-l10n)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
