#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests and the benchmarks need.
# Safe to run repeatedly; needs root (or sudo) the first time.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libcgal-dev libgmp-dev libmpfr-dev libboost-dev
  libpolyclipping-dev
  libxml2-dev libcurl4-openssl-dev libxlsxwriter-dev libminizip-dev
  zlib1g-dev libpng-dev libfmt-dev nlohmann-json3-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-urw-base35
  libgsf-1-dev
  libosmesa6-dev libglu1-mesa-dev
  ccache clang-format python3 python3-ezdxf python3-openpyxl python3-pil
  libwmf-bin
  libxml2-utils
  # /usr/bin/time: the processor time scripts/build-time.sh and scripts/unit-time.sh print
  time
  # the forms printed to PDF headless and read back (about 50 packages, 15 s on a warm mirror)
  libreoffice-calc-nogui poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y "${missing[@]}"
