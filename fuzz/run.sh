#!/usr/bin/env bash
# Builds the archive fuzz target with clang in build-fuzz and runs it for SECONDS (default
# 60) on one core, starting from archives that funyamo-pack made of small trees.
#   fuzz/run.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz
cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j1 --target fuzz_archive fuzz_seed funyamo-pack

corpus=$PWD/$build/corpus
mkdir -p "$corpus"
if [ -z "$(ls -A "$corpus")" ]; then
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

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build/fuzz_archive" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus"
