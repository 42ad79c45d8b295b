#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Pivrel need, where missing.
# It never stops to ask: apt and debconf run non-interactively (also through sudo, which clears the
# environment), keep any configuration file already on the machine, and read nothing from the
# terminal, so it also runs without one (as CI does).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    juce-modules-source fst-dev
    libfreetype-dev libfontconfig1-dev libpng-dev libjpeg-dev zlib1g-dev
    libx11-dev libxcb1-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev libxrender-dev
    libgtest-dev libbenchmark-dev clang
    # The sanitizer runtimes that clang links (ThreadSanitizer's among them): clang only recommends
    # them. This is the package of the same source as clang's, so it follows clang's version.
    libclang-rt-dev
    # Programs the tests run: xvfb-run and xauth, openbox, xdotool, xprop (x11-utils), and the
    # locale sources that localedef builds a decimal-comma locale from (locales).
    xvfb xauth
    openbox xdotool x11-utils
    locales
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    apt=($sudo env DEBIAN_FRONTEND=noninteractive apt-get -o Dpkg::Options::=--force-confdef
         -o Dpkg::Options::=--force-confold)
    "${apt[@]}" update -qq < /dev/null
    "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" < /dev/null
fi
