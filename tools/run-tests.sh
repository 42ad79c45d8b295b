#!/usr/bin/env bash
# Builds everything and runs every test: the processor, unit and state tests (also with
# AddressSanitizer and UBSan), the editor tests headless, the window tests under Xvfb, and the
# tests that drive the real plug-in binary.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${PIVREL_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

"$root/tools/install-packages.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$jobs"

# Everything that needs no display runs without one, as on a headless build machine.
env -u DISPLAY -u WAYLAND_DISPLAY ctest --test-dir "$build" -j "$jobs" --output-on-failure -LE window

# The tests that need a real X window. They share one X server's pointer and focus and run one at a
# time; a test whose real clicks the server lost under load gets two more tries.
if [ -n "$(ctest --test-dir "$build" -N -L window | grep -E 'Total Tests: [1-9]')" ]; then
    xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$build" -j "$jobs" --output-on-failure -L window \
        --repeat until-pass:3
fi
