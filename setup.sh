#!/usr/bin/env bash
# Sets up a Debian 12 machine for funyamo, builds it, then runs the game or the tests.
#   ./setup.sh run    install, build, start the game in the prepared game folder
#   ./setup.sh test   install, build as released and with sanitizers, run every test in both
#   ./setup.sh        install and build only
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    build-essential cmake pkg-config clang libclang-rt-14-dev
    libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev
    libpng-dev libjpeg-dev libfontconfig-dev fonts-ipafont-gothic
    libcairo2-dev libmp3lame-dev lame
    googletest libgtest-dev libbenchmark-dev
    xvfb xdotool python3
)
# Only the tests use these: an input method to type Japanese into the real window.
test_packages=(ibus ibus-mozc dbus-daemon)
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
build build -DCMAKE_BUILD_TYPE=Release

case "${1:-}" in
run)
    cd build/game
    exec ../funyamo
    ;;
test)
    (cd build && ctest --output-on-failure -j "$jobs")
    # The content generators run inside the sanitizer build too, so the options hold there.
    export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
    export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
    build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DFUNYAMO_SANITIZE=ON
    (cd build-sanitize && ctest --output-on-failure -j "$jobs")
    ;;
"") ;;
*)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
