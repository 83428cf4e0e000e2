#!/usr/bin/env bash
# The sample game runs the same from PAMU.PKX and KEMU.PKX as from the plain folders: one
# scene that loads pictures, plays sounds and music and types text gives byte-identical
# traces, state dumps and screenshots.
# Usage: packed_game_test.sh REPLAY PACK GAME_DIR
set -u
replay=$1 pack=$2 game=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "packed game test: $*" >&2
    exit 1
}

mkdir -p "$work/plain/KEMU/event_pafu" "$work/plain/save" "$work/packed/save"
cp -r "$game/PAMU" "$work/plain/"
cp -r "$game/KEMU/par" "$work/plain/KEMU/"
printf '%s' '@@bg_load bg01.jpg;@@ch_flag@@co_flag@@de_flag@@ch_load_08 pafu\pafu_defo_wing01.png;@@ch_load_09 pafu\pafu_defo_wing02.png;@@ch_load_10 pafu\pafu_happy_01.png;@@bgm_ch bgm_4.mp3;@@se_b 17;ABCDEFGH@@wa 40;@@ba_load ba01.png;@@ba_flagabcd@@wa 40;@@ee' \
    >"$work/plain/KEMU/event_pafu/ev_1.txt"
"$pack" pack "$work/plain/PAMU" -o "$work/packed/PAMU.PKX" 2>/dev/null || fail "packing PAMU"
"$pack" pack "$work/plain/KEMU" -o "$work/packed/KEMU.PKX" 2>/dev/null || fail "packing KEMU"

for run in plain packed; do
    "$replay" --dir "$work/$run" --scene 1 --frames 120 --trace "$work/$run.jsonl" \
        --state "$work/$run.json" --shot 30:"$work/$run-30.png" --shot 100:"$work/$run-100.png" ||
        fail "the $run run failed"
done
for file in .jsonl .json -30.png -100.png; do
    cmp -s "$work/plain$file" "$work/packed$file" || fail "plain$file and packed$file differ"
done
grep -q '"event":"music","path":"PAMU\\\\bgm\\\\bgm_4.mp3"' "$work/packed.jsonl" || fail "no music from the archive"
grep -q '"event":"sound","path":"PAMU\\\\se\\\\se_17.wav"' "$work/packed.jsonl" || fail "no sound from the archive"
grep -q '"hasImage":true' "$work/packed.json" || fail "no picture from the archive"
echo "packed game test: plain and packed runs are identical"
