#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that
# are missing. Says which and how much it will download before it starts,
# then shows apt's progress. Run as root (or with sudo available).
# The Python modules are every one the tests take as oracles: on CI a test
# that skips for want of one fails the run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libopenblas-dev liblapacke-dev zlib1g-dev
  libcurl4-openssl-dev ca-certificates openssl libminizip-dev libtinyxml-dev libjsoncpp-dev
  python3 python3-numpy python3-scipy python3-pandas python3-statsmodels python3-openpyxl
  python3-xlrd python3-dbf python3-xlsxwriter libreoffice-calc-nogui
  unixodbc unixodbc-dev libsqliteodbc
  qt6-base-dev fonts-liberation2 fonts-dejavu-core python3-pil
  ghostscript poppler-utils
  xvfb xdotool imagemagick openbox x11-utils libxcb1-dev xclip
  gretl-data
  libqscintilla2-qt6-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Missing packages (${#missing[@]}): ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
echo "Updating the package lists..."
$SUDO apt-get update -qq
# apt's own estimate of the download and the disk space, before anything
# is fetched.
$SUDO apt-get install --no-install-recommends --assume-no "${missing[@]}" 2>/dev/null |
  grep -E "newly installed|^Need to get|^After this operation" || true
echo "Installing..."
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
