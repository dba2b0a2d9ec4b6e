#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the programs and the tests need (as root).
set -euo pipefail
packages=(
    g++ cmake ninja-build ccache
    qt6-base-dev qt6-multimedia-dev qt6-translations-l10n
    libsqlite3-dev libgtest-dev libbenchmark-dev librapidcheck-dev
    clang libclang-rt-14-dev
    dpkg-dev file lintian
    fonts-ipafont fonts-noto-cjk locales
    sox poppler-utils
    xvfb openbox x11-utils libxtst-dev
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
# The programs expect a Japanese locale.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
fi
