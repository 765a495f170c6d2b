#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test. Idempotent and quiet
# when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev
  libcups2-dev cups cups-client cups-bsd cups-ppdc cups-filters cups-ipp-utils ghostscript
  python3 python3-pil locales hp-ppd qpdf
  libplist-dev libcairo2-dev nlohmann-json3-dev libcli11-dev libreadline-dev man-db
  debhelper dpkg-dev lintian libqpdf-dev zlib1g-dev libpappl-dev
  libgtk-4-dev libx11-dev fonts-dejavu-core
  xvfb xdotool x11-utils dbus-daemon at-spi2-core python3-pyatspi
  chromium-headless-shell chromium-driver python3-selenium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
