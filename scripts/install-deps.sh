#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quor needs.
# Does nothing when everything is already there. Works as root or through sudo.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  clang libclang-rt-14-dev
  # tests and benchmarks (libxml2: a second HTML parser that checks the import)
  googletest libgtest-dev libgmock-dev libbenchmark-dev libxml2-dev
  # GUI
  qt6-base-dev qt6-base-dev-tools libqt6svg6 libgl-dev
  # sound and video objects: Qt Multimedia with the GStreamer back end it plays through
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  xvfb xauth x11-utils imagemagick
  # pictures, crypto, network, spelling
  libjpeg62-turbo-dev libgif-dev libpng-dev libssl-dev libcurl4-openssl-dev
  libhunspell-dev hunspell-en-us hunspell-it hunspell
  # fonts the documents name (metric-compatible)
  fonts-liberation2 fontconfig
  # test servers and checkers (the FTP tests run a loopback server; TLS through python3-openssl)
  vsftpd tidy chromium python3-pyftpdlib python3-openssl poppler-utils
  # (xclip: another program on the X clipboard, for the clipboard tests under Xvfb)
  xclip
  # (the server-extension test server: DES through python3-cryptography, certificates by openssl req)
  python3-cryptography openssl
  # (poppler-utils: pdftotext reads back what is painted into a PDF)
  # printing to a queue: a private cupsd on loopback with a file device (cups-client: lpadmin, lpstat)
  cups cups-client cups-bsd libcups2-dev
  # export and publish benchmark comparisons
  hugo lftp
  # a second reader of RTF and HTML for the converter tests and benchmarks
  pandoc
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
