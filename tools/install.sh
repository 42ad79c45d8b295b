#!/usr/bin/env bash
# Installs what Pivrel needs, builds the plug-in, installs it where Linux hosts look for VST 2
# plug-ins (~/.vst), installs the factory presets where the plug-in looks for them and renders the
# built-in demo through the installed binary.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIVREL_BUILD_DIR:-$root/build}"

"$root/tools/install-packages.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$(nproc)" --target Pivrel_VST pivrel-host

install -D -m 0755 "$build/Pivrel_artefacts/Release/VST/libPivrel.so" "$HOME/.vst/Pivrel.so"
echo "Installed $HOME/.vst/Pivrel.so"

# The factory presets are shared by all users: the plug-in reads them from the first entry of
# $XDG_DATA_DIRS (default /usr/local/share:/usr/share) that holds a Brisvalde folder, or else from
# the first entry. The same rule picks the folder here. The folder is replaced as a whole, so presets
# dropped from the bank do not linger.
shared=""
IFS=: read -r -a data_dirs <<< "${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
for dir in "${data_dirs[@]}"; do
    case "$dir" in /*) ;; *) continue ;; esac
    [ -n "$shared" ] || shared="$dir"
    if [ -d "$dir/Brisvalde" ]; then shared="$dir"; break; fi
done
[ -n "$shared" ] || shared=/usr/local/share

factory="$shared/Brisvalde/Pivrel/Factory Presets"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo rm -rf "$factory"
$sudo install -d -m 0755 "$factory"
$sudo cp -R "$root/resources/factory-presets/." "$factory/"
$sudo chmod -R u=rwX,go=rX "$factory"
echo "Installed the factory presets into $factory"

"$build/tools/host/pivrel-host" render "$HOME/.vst/Pivrel.so" -o "$root/pivrel-demo.wav" --quiet
echo "Rendered the demo to $root/pivrel-demo.wav"
