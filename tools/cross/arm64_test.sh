#!/usr/bin/env bash
# Builds funyamo for 64-bit ARM with Debian's cross compiler and runs its headless tests under
# qemu-aarch64, then checks that the arm64 twin draws the same pixels as the x86-64 one.
#   tools/cross/arm64_test.sh            set up what is missing, build, test, compare
#   tools/cross/arm64_test.sh --build    set up and build only
#   tools/cross/arm64_test.sh -- ARGS    test with these ctest options too, e.g. "-- -L quick"
#                                        (all the tests take about half an hour under qemu)
# Folders (environment): FUNYAMO_ARM64_SYSROOT (/var/cache/funyamo-arm64-sysroot), the arm64
# libraries; FUNYAMO_NATIVE_BUILD (build), the x86-64 build whose game folder the arm64 build
# plays and whose tests it is compared with; FUNYAMO_ARM64_BUILD (build-arm64).
#
# The arm64 libraries live in a debootstrapped sysroot, never in the host's package set: Debian
# multiarch would hold every amd64 library at the archive's newest version, upgrading the
# host's packages under other builds. The content is data, the same bytes on every
# architecture: the arm64 build copies the game folder of the native build instead of running
# its generators under emulation (the arm64 generators are still built and tested).
set -euo pipefail
cd "$(dirname "$0")/../.."

sysroot=${FUNYAMO_ARM64_SYSROOT:-/var/cache/funyamo-arm64-sysroot}
native=${FUNYAMO_NATIVE_BUILD:-build}
cross=${FUNYAMO_ARM64_BUILD:-build-arm64}
jobs=2
only_build=false
case "${1:-}" in
"") ;;
--build) only_build=true ;;
--) shift ;;
*)
    echo "usage: $0 [--build | -- CTEST_OPTIONS...]" >&2
    exit 2
    ;;
esac
[ "${1:-}" = --build ] && shift
selection=("$@")

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
log() { echo "arm64: $*"; }

# The cross compiler, the emulator and debootstrap. The install is simulated first and refused
# if it would remove or downgrade anything already installed.
host_packages=(g++-aarch64-linux-gnu qemu-user-static debootstrap)
install_host_packages() {
    local missing=()
    for p in "${host_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing ${missing[*]}"
    local plan
    plan=$($sudo apt-get install -s --no-install-recommends "${missing[@]}")
    if grep -qE '^Remv|^Inst .*\[[^]]*\] \(' <<<"$plan"; then
        echo "$plan" | grep -E '^Remv|^Inst .*\[' >&2
        echo "arm64: installing ${missing[*]} would remove or replace installed packages" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# The arm64 libraries the game, its generators and its tests link, and the font it draws with.
sysroot_packages=libc6-dev,libstdc++-12-dev,libsdl2-dev,libsdl2-ttf-dev,libsdl2-mixer-dev,libpng-dev,libjpeg-dev,libfontconfig-dev,fonts-ipafont-gothic,libcairo2-dev,libmp3lame-dev,libgtest-dev
make_sysroot() {
    [ -f "$sysroot/.funyamo-sysroot" ] && return 0
    log "making the arm64 sysroot in $sysroot"
    local tmp=$sysroot.tmp
    $sudo rm -rf "$tmp"
    # The first stage only downloads and unpacks the base; nothing arm64 has to run. The rest
    # is unpacked here: a sysroot to link against and to run under qemu needs no configuring.
    $sudo debootstrap --arch=arm64 --variant=minbase --foreign --include="$sysroot_packages" \
        bookworm "$tmp" http://deb.debian.org/debian
    local deb
    for deb in "$tmp"/var/cache/apt/archives/*.deb; do
        dpkg-deb --fsys-tarfile "$deb" | $sudo tar -x --keep-directory-symlink -C "$tmp"
    done
    # Absolute links (libfoo.so -> /lib/...) would lead the linker and qemu to the host's
    # x86-64 files: they are made relative to the sysroot.
    local link target
    while IFS= read -r -d '' link; do
        target=$(readlink "$link")
        case "$target" in /proc | /proc/* | /dev/* | /sys/*) continue ;; esac
        $sudo ln -sfn "$(realpath -s -m --relative-to="$(dirname "$link")" "$tmp$target")" "$link"
    done < <(find "$tmp" -type l -lname '/*' -print0)
    dpkg-deb -f "$tmp"/var/cache/apt/archives/libc6_*.deb Version | $sudo tee "$tmp/.funyamo-sysroot" >/dev/null
    $sudo rm -f "$tmp"/var/cache/apt/archives/*.deb
    $sudo rm -rf "$sysroot"
    $sudo mv "$tmp" "$sysroot"
}

# arm64 programs started by anyone (ctest, the test scripts, a test starting the replay
# runner) run under qemu through the kernel's binfmt_misc; it only concerns arm64 files.
register_binfmt() {
    local dir=/proc/sys/fs/binfmt_misc
    [ -e $dir/qemu-aarch64 ] && return 0
    [ -e $dir/register ] || $sudo mount -t binfmt_misc binfmt_misc $dir
    [ -e $dir/qemu-aarch64 ] || $sudo sh -c "cat /usr/lib/binfmt.d/qemu-aarch64.conf > $dir/register"
}

install_host_packages
make_sysroot
register_binfmt
# qemu finds the arm64 loader and libraries (and fontconfig its configuration) in the sysroot.
export QEMU_LD_PREFIX=$sysroot

# The native build: its game folder is the content of both, its tests the reference.
if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DFUNYAMO_BUILD_TESTS=ON \
        -DFUNYAMO_BUILD_BENCHMARKS=OFF -DFUNYAMO_BUILD_CONTENT_TESTS=ON
fi
log "building the native game folder in $native"
nice -n 10 cmake --build "$native" -j $jobs

log "building for arm64 in $cross"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$cross" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DFUNYAMO_ARM64_SYSROOT="$sysroot" -DCMAKE_BUILD_TYPE=Release -DFUNYAMO_BUILD_TESTS=ON \
    -DFUNYAMO_BUILD_BENCHMARKS=OFF -DFUNYAMO_BUILD_CONTENT_TESTS=ON \
    -DFUNYAMO_CONTENT_FROM="$(realpath "$native")" "${launcher[@]}" >/dev/null
nice -n 10 cmake --build "$cross" -j $jobs
file "$cross/funyamo-replay" | grep -q 'ARM aarch64'
# The game's arithmetic rounds as on x86-64: no multiply and add fused into one instruction
# (the build says -ffp-contract=off).
fused=$(aarch64-linux-gnu-objdump -d "$cross/funyamo-replay" | grep -cE '\sfn?m(add|sub)\s' || true)
if [ "$fused" -ne 0 ]; then
    echo "arm64: $fused fused multiply-adds in funyamo-replay" >&2
    exit 1
fi
$only_build && exit 0

# The headless tests, natively and under qemu. The real-window tests (label window) need Xvfb
# and an X server's timing, which are not what this compares, so both runs leave them out.
# Under qemu a test takes five to twenty times longer: tests without a timeout of their own get
# half an hour; one that runs out of its own (the soak, the kills) shows as a difference.
run_tests() { # run_tests BUILD LOG [ctest options...]
    local dir=$1 log=$2
    shift 2
    local start=$SECONDS
    (cd "$dir" && nice -n 10 ctest -LE window -j $jobs --output-on-failure "$@") >"$log" 2>&1 || true
    echo "$((SECONDS - start))" >"$log.seconds"
}
# One "name status" line per test, sorted, from a ctest log.
results() {
    sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) \.*[ *]*([A-Za-z][A-Za-z ]*[a-z]).*$/\1 \2/p' "$1" | sort
}
mkdir -p "$cross/arm64-report"
report=$cross/arm64-report
log "running the tests natively in $native"
run_tests "$native" "$report/native.log" "${selection[@]}"
log "running the tests under qemu-aarch64 in $cross"
run_tests "$cross" "$report/arm64.log" --timeout 1800 "${selection[@]}"
results "$report/native.log" >"$report/native.txt"
results "$report/arm64.log" >"$report/arm64.txt"
for arch in native arm64; do
    log "$arch: $(grep -c ' Passed$' "$report/$arch.txt") passed," \
        "$(grep -c ' Skipped$' "$report/$arch.txt") skipped," \
        "$(grep -vcE ' (Passed|Skipped)$' "$report/$arch.txt") failed in $(cat "$report/$arch.log.seconds") s"
done
status=0
if ! diff "$report/native.txt" "$report/arm64.txt" >"$report/differences.txt"; then
    log "tests whose results differ between x86-64 and arm64 (< x86-64, > arm64):"
    cat "$report/differences.txt"
    status=1
fi

# Pictures: the headless twin's frames of the title, of a busy scene (layers turned by 45
# degrees, a balloon and the message box) and of the creature idle after it, drawn by both
# programs from copies of the same game folder, must be the same bytes.
shots() { # shots REPLAY OUT
    local game
    game=$(mktemp -d)
    cp -r "$native/game/PAMU" "$native/game/KEMU" "$game"
    mkdir -p "$game/save" "$2"
    "$1" --dir "$game" --frames 300 --shot 299:"$2/title.png" >/dev/null
    "$1" --dir "$game" --scene 2232 --view command --frames 900 --shot 6:"$2/turned-45.png" \
        --shot 10:"$2/turned-90.png" --shot 14:"$2/turned-135.png" --shot 150:"$2/balloon.png" \
        --shot 260:"$2/message.png" --shot 899:"$2/idle.png" >/dev/null
    rm -rf "$game"
}
log "comparing the pictures of the twin"
rm -rf "$report/shots-native" "$report/shots-arm64"
shots "$native/funyamo-replay" "$report/shots-native"
shots "$cross/funyamo-replay" "$report/shots-arm64"
for png in "$report"/shots-native/*.png; do
    if cmp -s "$png" "$report/shots-arm64/$(basename "$png")"; then
        log "same bytes: $(basename "$png")"
    else
        log "DIFFERENT: $(basename "$png")"
        status=1
    fi
done
[ $status -eq 0 ] && log "arm64 and x86-64 agree" || log "arm64 and x86-64 differ"
exit $status
