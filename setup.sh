#!/usr/bin/env bash
# Sets up a Debian 12 machine for funyamo, builds it, then runs the game or the tests.
#   ./setup.sh run    install, build the game and its content only, start the game in the
#                     prepared game folder
#   ./setup.sh test   install, build as released and with sanitizers, run every test in both
#   ./setup.sh        install and build everything, tests and benchmarks included
set -euo pipefail
cd "$(dirname "$0")"

case "${1:-}" in
run | test | "") ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

# The game and the generators of its content.
packages=(
    build-essential cmake pkg-config
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libpng-dev libjpeg-dev libfontconfig-dev fonts-ipafont-gothic
    libcairo2-dev libmp3lame-dev lame
)
# The tests, the benchmarks and the sanitizer and fuzzing builds.
develop_packages=(
    clang libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev xvfb xdotool python3
)
# Only running the tests uses these: an input method to type Japanese into the real window,
# the validators of the installed desktop entry and AppStream metadata, man to render the
# installed manual pages, and weston (with its headers, for the tests' seat) for the window
# on Wayland.
test_packages=(ibus ibus-mozc dbus-daemon desktop-file-utils appstream man-db groff-base
    weston libweston-10-dev)
[ "${1:-}" != run ] && packages+=("${develop_packages[@]}")
[ "${1:-}" = test ] && packages+=("${test_packages[@]}")

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "setup: installing ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get install -y --no-install-recommends "${missing[@]}" ||
        { $sudo apt-get update && $sudo apt-get install -y --no-install-recommends "${missing[@]}"; }
}

jobs=$(nproc)

build() { # build DIR [cmake options...]
    local dir=$1
    shift
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

install_missing

if [ "${1:-}" = run ]; then
    # Only the game and its content are built. A fresh build folder leaves the tests and
    # benchmarks out; one set up before keeps its options.
    options=()
    [ -f build/CMakeCache.txt ] ||
        options=(-DFUNYAMO_BUILD_TESTS=OFF -DFUNYAMO_BUILD_BENCHMARKS=OFF
                 -DFUNYAMO_BUILD_CONTENT_TESTS=OFF)
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
    cmake --build build -j "$jobs" --target funyamo content
    cd build/game
    exec ../funyamo
fi

everything=(-DFUNYAMO_BUILD_TESTS=ON -DFUNYAMO_BUILD_BENCHMARKS=ON -DFUNYAMO_BUILD_CONTENT_TESTS=ON)
build build -DCMAKE_BUILD_TYPE=Release "${everything[@]}"

if [ "${1:-}" = test ]; then
    (cd build && ctest --output-on-failure -j "$jobs")
    # The content generators run inside the sanitizer build too, so the options hold there.
    export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DFUNYAMO_SANITIZE=ON "${everything[@]}"
    # The examples of the author's manual and the README check the documentation, not the
    # program, and take minutes under the sanitizers: the released build runs them.
    (cd build-sanitize && ctest --output-on-failure -j "$jobs" \
        -E '^(KeywordExamples\.|docs\.|readme_author_examples_run$)')
fi
