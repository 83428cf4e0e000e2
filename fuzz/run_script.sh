#!/usr/bin/env bash
# Builds the scene script fuzz target with clang in build-fuzz-script and runs it for
# SECONDS (default 60) on one core, starting from the scripts in fuzz/script_corpus and
# mutating with the keywords of fuzz/script.dict.
#   fuzz/run_script.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz-script
cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j1 --target fuzz_script

corpus=$PWD/$build/corpus
mkdir -p "$corpus"
cp -n fuzz/script_corpus/* "$corpus/"

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build/fuzz_script" -max_total_time="$seconds" -max_len=21000 -timeout=20 -rss_limit_mb=2048 \
    -dict="$PWD/fuzz/script.dict" \
    -print_final_stats=1 "$corpus"
