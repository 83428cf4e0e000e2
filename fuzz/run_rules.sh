#!/usr/bin/env bash
# Builds the game-table fuzz target with clang in build-fuzz-rules and runs it for SECONDS
# (default 60) on one core, starting from fuzz/rules_corpus and the sample game's tables.
#   fuzz/run_rules.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build-fuzz-rules
cmake -S fuzz -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j1 --target fuzz_rules

corpus=$PWD/$build/corpus
mkdir -p "$corpus"
cp -n fuzz/rules_corpus/* "$corpus/"
# Each kind's parameter and event tables, joined as the target splits them.
for kind in pafu popuru nuiru; do
    par=content/KEMU/par/par_$kind.csv ev=content/KEMU/par/ev_$kind.csv
    [ -f "$par" ] && [ -f "$ev" ] && { cat "$par"; printf '\377'; cat "$ev"; } >"$corpus/sample_$kind"
done

export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
"$build/fuzz_rules" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus"
