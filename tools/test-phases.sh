# Sourced by run-tests.sh: what every phase of the test command shares.

# Fails the whole run, saying which phase it was, when the ctest selection given (the phase's name,
# then its build folder, then ctest's options that pick its tests) matches no test. ctest itself
# passes a label that matches nothing, so a build that left a phase's tests out (a missing package,
# a changed option, a runner that lists no test) would otherwise pass unseen.
require_tests () {
    local phase="$1" dir="$2"
    shift 2
    local count
    count="$(ctest --test-dir "$dir" -N "$@" 2>&1 | sed -n 's/^Total Tests: \([0-9][0-9]*\)$/\1/p')" || true

    if [ "${count:-0}" -eq 0 ]; then
        echo "run-tests: the $phase phase ran no test (ctest $* found none in $dir)" >&2
        exit 1
    fi
}
