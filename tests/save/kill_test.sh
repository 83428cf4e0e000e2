#!/usr/bin/env bash
# The game killed while it saves never leaves a slot file or system.dat that is neither the
# old nor the new one. The headless game goes from the title into play and back again and
# again, toggling both sound switches on each visit (each toggle rewrites system.dat) and
# saving the slot on each return to the title; it is killed with SIGKILL at a random moment,
# then every file is checked, and the next run starts from what the last one left.
# Usage: kill_test.sh REPLAY_BINARY RUNS [SEED]
set -u
replay=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
runs=$2
RANDOM=${3:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

source "$here/saving_game.sh"
make_saving_game
# Slot 1 holds another creature that is never saved.
printf "$(le32 2 2024 1 2 3 4 5 2 300 40 100 100 0 9000 1 0)" >game/save/save_1.dat
cp game/save/save_0.dat slot0.orig
cp game/save/save_1.dat slot1.orig
cp game/system.dat settings.orig

# Rounds of: title menu, slot 0, the options menu, both switches twice, back to the title.
{
    for ((round = 0; round < 2000; round++)); do
        # The slot list takes clicks once it has been up for 12 frames.
        f=$((10 + 90 * round))
        echo "$f click 450 380"
        echo "$((f + 20)) click 100 40"
        echo "$((f + 45)) rclick 300 300"
        for toggle in 0 1 2 3; do
            echo "$((f + 50 + 5 * toggle)) click 300 $((85 + 60 * (2 + toggle % 2)))"
        done
        echo "$((f + 70)) click 300 145"
    done
} >input.txt
frames=$((90 * 2000))

# Each check says what is wrong with its file, or nothing. Slot 0 must hold its old record
# with its old date or the date of a save (every run saves on 2026-01-15); slot 1 is never
# saved; system.dat must hold its old notes with both switches the same in all ten entries.
hex_of() { od -An -v -tx1 "$1" 2>/dev/null | tr -d ' \n'; }
check_slot0() {
    local now orig
    now=$(hex_of game/save/save_0.dat)
    orig=$(hex_of slot0.orig)
    [ ${#now} -eq 128 ] || { echo "slot 0 is $((${#now} / 2)) bytes long"; return; }
    [ "${now:0:8}" = "${orig:0:8}" ] && [ "${now:56}" = "${orig:56}" ] ||
        { echo "slot 0 holds another record: $now"; return; }
    [ "${now:8:48}" = "${orig:8:48}" ] || [ "${now:8:24}" = "ea070000010000000f000000" ] ||
        echo "slot 0 has a date of no save: $now"
}
check_slot1() {
    cmp -s game/save/save_1.dat slot1.orig || echo "slot 1 changed"
}
check_settings() {
    local now orig switches i at
    now=$(hex_of game/system.dat)
    orig=$(hex_of settings.orig)
    [ ${#now} -eq 2668 ] || { echo "system.dat is $((${#now} / 2)) bytes long"; return; }
    [ "${now:0:8}" = "01000000" ] || { echo "system.dat has the marker ${now:0:8}"; return; }
    switches=${now:$((2 * (4 + 125))):16}
    case $switches in
    0000000000000000 | 0100000000000000 | 0000000001000000 | 0100000001000000) ;;
    *) echo "system.dat has the switches $switches"; return ;;
    esac
    for i in 0 1 2 3 4 5 6 7 8 9; do
        at=$((2 * (4 + 133 * i)))
        [ "${now:$at:250}" = "${orig:$at:250}" ] || { echo "system.dat note $i changed"; return; }
        [ "${now:$((at + 250)):16}" = "$switches" ] ||
            { echo "system.dat entry $i has other switches"; return; }
    done
}
checks=(check_slot0 check_slot1 check_settings)

# One whole run first: the input must really save, many times. The runner takes no input
# past the frames it plays.
awk '$1 < 799' input.txt >first.txt
"$replay" --dir game --input first.txt --frames 800 --trace trace.jsonl >/dev/null 2>&1
saves=$(grep -c '"event":"save"' trace.jsonl 2>/dev/null)
settings=$(grep -c '"event":"settings"' trace.jsonl 2>/dev/null)
if [ "${saves:-0}" -lt 5 ] || [ "${settings:-0}" -lt 20 ]; then
    echo "kill test: the input saved the slot $saves times and the settings $settings times" >&2
    exit 1
fi
for check in "${checks[@]}"; do
    problem=$($check)
    [ -z "$problem" ] || { echo "kill test: after a whole run, $problem" >&2; exit 1; }
done
# How long that run took, in milliseconds: each kill falls within as long a time after the
# start, in which the game saves some fifty times.
start=$(date +%s%N)
"$replay" --dir game --input first.txt --frames 800 >/dev/null 2>&1
span=$((($(date +%s%N) - start) / 1000000))

intact=0
torn=0
midWrite=0
for ((run = 1; run <= runs; run++)); do
    touch started
    "$replay" --dir game --input input.txt --frames "$frames" >/dev/null 2>&1 &
    pid=$!
    delay=$(((RANDOM * 32768 + RANDOM) % (span + 1)))
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    # A temporary file of this run left behind: the kill fell in the middle of a write.
    [ -n "$(find game -name '*.tmp' -newer started)" ] && midWrite=$((midWrite + 1))
    for check in "${checks[@]}"; do
        problem=$($check)
        if [ -z "$problem" ]; then
            intact=$((intact + 1))
        else
            echo "kill test: run $run, killed after $delay ms: $problem" >&2
            torn=$((torn + 1))
            # The next run starts from whole files again.
            cp slot0.orig game/save/save_0.dat
            cp slot1.orig game/save/save_1.dat
            cp settings.orig game/system.dat
        fi
    done
done
echo "kill test: $runs runs killed at random within $span ms (a whole run of that length saved" \
    "the slot $saves times and the settings $settings times), $midWrite of them in the middle" \
    "of a write; $intact of $((3 * runs)) files intact (two slot files and system.dat after" \
    "each run)"
[ "$torn" -eq 0 ]
