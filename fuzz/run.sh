#!/usr/bin/env bash
# Builds a fuzz target with clang (libFuzzer, ASan, UBSan) in build-fuzz and runs it for
# SECONDS (default 60) on one core, from its corpus in build-fuzz/corpus/TARGET: the seeds
# of fuzz/TARGET_corpus and of the sample content, and whatever earlier runs added.
#   fuzz/run.sh TARGET [SECONDS] [BUILD_DIR]
# TARGET is one of: archive rules script save picture text_entry. Given BUILD_DIR, a fuzz
# build already made (as its ctest does), nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: fuzz/run.sh TARGET [SECONDS] [BUILD_DIR]}
seconds=${2:-60}
build=${3:-build-fuzz}
# The released build's game folder, for the sample pictures when it has been built.
game=build/game

case $target in
archive) options=(-max_len=4096) ;;
rules) options=(-max_len=65536 -timeout=20) ;;
script) options=(-max_len=21000 -timeout=20 -dict="$PWD/fuzz/script.dict") ;;
save) options=(-max_len=2048 -timeout=20) ;;
# A picture may make the kit ask for at most 600 MB (an 8192 by 8192 BMP, converted, takes
# 537 MB); more is a fault. An allocation no machine can give fails as it does in the game.
picture) options=(-max_len=65536 -timeout=20 -malloc_limit_mb=600) ;;
text_entry) options=(-max_len=4096 -timeout=20) ;;
*)
    echo "fuzz/run.sh: unknown target $target" >&2
    exit 2
    ;;
esac

if [ $# -lt 3 ]; then
    cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ >/dev/null
    extra=()
    [ "$target" = archive ] && extra=(fuzz_seed funyamo-pack)
    cmake --build "$build" -j1 --target "fuzz_$target" "${extra[@]}"
fi

build=$(realpath -m "$build")
corpus=$build/corpus/$target
mkdir -p "$corpus"
[ -d "fuzz/${target}_corpus" ] && cp -n "fuzz/${target}_corpus"/* "$corpus/"
case $target in
archive)
    # Archives that funyamo-pack made of small trees.
    if [ ! -f "$corpus/packed" ]; then
        trees=$(mktemp -d)
        mkdir -p "$trees/PAMU/SE" "$trees/PAMU/bgm/deeper" "$trees/PAMU/日本"
        printf 'RIFF....WAVEfmt ' >"$trees/PAMU/SE/SE_3.WAV"
        for i in $(seq 1 40); do printf 'ch_load_ %d bg_flag\r\n' "$((i % 7))"; done >"$trees/PAMU/bgm/ev_1.txt"
        : >"$trees/PAMU/bgm/deeper/empty"
        printf 'x' >"$trees/PAMU/日本/テスト.txt"
        "$build/funyamo-pack" pack "$trees/PAMU" -o "$trees/packed.PKX"
        "$build/funyamo-pack" pack "$trees/PAMU" -o "$trees/stored.PKX" --store
        "$build/fuzz_seed" "$trees/packed.PKX" >"$corpus/packed"
        "$build/fuzz_seed" "$trees/stored.PKX" >"$corpus/stored"
        rm -rf "$trees"
    fi
    ;;
rules)
    # Each kind's parameter and event tables, joined as the target splits them.
    for kind in pafu popuru nuiru; do
        par=content/KEMU/par/par_$kind.csv ev=content/KEMU/par/ev_$kind.csv
        [ -f "$par" ] && [ -f "$ev" ] && { cat "$par"; printf '\377'; cat "$ev"; } >"$corpus/sample_$kind"
    done
    ;;
script)
    # One sample scene in fifteen of each creature: every kind of command, few long waits.
    for kind in pafu popuru nuiru; do
        ls content/KEMU/event_$kind/*.txt | awk 'NR % 15 == 1' |
            while read -r scene; do cp "$scene" "$corpus/${kind}_$(basename "$scene")"; done
    done
    ;;
picture)
    # The sample game's small pictures of each format.
    if [ -d "$game/PAMU" ]; then
        find "$game/PAMU" -type f \( -name '*.png' -o -name '*.jpg' -o -name '*.bmp' \) -size -8k |
            sort | awk 'NR % 6 == 1' | while read -r picture; do
            cp "$picture" "$corpus/sample_$(basename "$picture")"
        done
    fi
    ;;
esac

# Inputs that fail are kept in build-fuzz/artifacts.
mkdir -p "$build/artifacts"
# The targets' scratch game folders go in memory (/dev/shm) where there is such a folder,
# else in the build folder, never in /tmp: every content open reads the listing of each
# folder above the game folder again when it changed in the last two seconds, and /tmp on a
# shared machine changes all the time. In memory a save's flushes do not wait for a disk
# that others keep busy (a flush stalled 21 s there once).
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
else
    mkdir -p "$build/tmp"
    export TMPDIR=$build/tmp
fi
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 "${options[@]}" \
    -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 "$corpus"
