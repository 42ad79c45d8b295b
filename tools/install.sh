#!/usr/bin/env bash
# Installs what Pivrel needs, builds the plug-in, installs it where Linux hosts look for VST 2
# plug-ins (~/.vst) and renders the built-in demo through the installed binary.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIVREL_BUILD_DIR:-$root/build}"

"$root/tools/install-packages.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)" --target Pivrel_VST pivrel-host

install -D -m 0755 "$build/Pivrel_artefacts/Release/VST/libPivrel.so" "$HOME/.vst/Pivrel.so"
echo "Installed $HOME/.vst/Pivrel.so"

"$build/tools/host/pivrel-host" render "$HOME/.vst/Pivrel.so" -o "$root/pivrel-demo.wav" --quiet
echo "Rendered the demo to $root/pivrel-demo.wav"
