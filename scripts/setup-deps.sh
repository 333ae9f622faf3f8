#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent: quiet when everything is already there.
set -euo pipefail
packages=(
  build-essential cmake ccache pkg-config zlib1g-dev
  qtbase5-dev qtdeclarative5-dev qtquickcontrols2-5-dev qtdeclarative5-dev-tools qttools5-dev-tools qttools5-dev
  qml-module-qtquick-controls2 qml-module-qtquick-layouts qml-module-qtquick-window2
  qml-module-qtquick-dialogs qml-module-qt-labs-platform qml-module-qt-labs-settings
  qml-module-qt-labs-qmlmodels qml-module-qtgraphicaleffects qml-module-qttest
  librtmidi-dev jackd2 libjack-jackd2-dev fonts-open-sans
  libgtest-dev libbenchmark-dev xvfb
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
