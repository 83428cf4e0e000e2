#!/usr/bin/env bash
# Editing keys in the real window under Xvfb: into the blackboard's note field xdotool types
# a word, holds Backspace for a second (the game repeats it and erases the word), types "ok"
# and confirms with keypad Enter; system.dat then holds the note "ok". The recorded session
# replays on the headless twin to the same state dump and the same system.dat.
# Usage: held_keys_test.sh REPLAY_BINARY GAME_FOLDER
set -u
replay=$(realpath "$1")
content=$(realpath "$2")
work=$(mktemp -d)
cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "held keys test: $*" >&2
    exit 1
}

source "$(dirname "$0")/xvfb.sh"

# The sample game with a creature of kind 1 in slot 0 and an agreed, empty settings file;
# the twin later starts from the same files.
mkdir -p "$work/start/save"
printf '\1\0\0\0' >"$work/start/system.dat"
head -c 1330 /dev/zero >>"$work/start/system.dat"
{
    printf '\1\0\0\0'
    head -c 24 /dev/zero
    printf '\1\0\0\0\226\0\0\0'
    head -c 28 /dev/zero
} >"$work/start/save/save_0.dat"
for run in window twin; do
    cp -r "$work/start" "$work/$run"
    ln -s "$content/PAMU" "$content/KEMU" "$work/$run/"
done

# Long enough for the player below, even at full speed.
frames=1500
"$replay" --window --dir "$work/window" --frames $frames --record "$work/session.txt" \
    --state "$work/window.json" &
pid=$!
wait_for_game_window
xdotool windowfocus --sync "$window"
click() {
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep "$3"
}
# Title, then slot 0, whose creature greets and waits for a click after its lines; then the
# blackboard's circle button and the board's write button.
sleep 1.5
click 450 380 1
click 100 40 3
for _ in $(seq 8); do
    click 450 200 0.6
done
click 47 43 1
click 500 400 1
xdotool type --delay 100 abcdefgh
sleep 0.3
xdotool keydown BackSpace
sleep 1
xdotool keyup BackSpace
sleep 0.3
xdotool type --delay 100 ok
sleep 0.3
xdotool key KP_Enter
saved=""
for _ in $(seq 30); do
    saved=$(od -An -tx1 -j4 -N3 "$work/window/system.dat" | tr -d ' ')
    [ "$saved" = 6f6b00 ] && break
    sleep 0.2
done
wait "$pid" || fail "the window run failed"
pid=""
[ "$saved" = 6f6b00 ] || fail "system.dat does not hold the note \"ok\" (it holds $saved)"

down=$(awk '$2 == "key-down" && $3 == 14 { print $1; exit }' "$work/session.txt")
up=$(awk '$2 == "key-up" && $3 == 14 { print $1; exit }' "$work/session.txt")
[ -n "$down" ] && [ -n "$up" ] || fail "Backspace was not recorded"
[ $((up - down)) -ge 30 ] || fail "Backspace was held only $((up - down)) frames"
[ "$(grep -c ' key-down 14$' "$work/session.txt")" -eq 1 ] ||
    fail "the system's key repeat was recorded"
grep -q ' key-down 156$' "$work/session.txt" || fail "keypad Enter was not recorded"

"$replay" --dir "$work/twin" --frames $frames --input "$work/session.txt" \
    --state "$work/twin.json" || fail "the headless replay failed"
# The deadline of the creature's idle lines is a time on the clock, which in the window is the
# real one: it is left out.
for run in window twin; do
    sed 's/"idleDeadline":[0-9]*,//' "$work/$run.json" >"$work/$run-state.json"
done
if ! cmp -s "$work/window-state.json" "$work/twin-state.json"; then
    diff <(tr ',' '\n' <"$work/window-state.json") <(tr ',' '\n' <"$work/twin-state.json") | head -20
    fail "state dumps differ"
fi
grep -q '"boardNotes":\["ok"' "$work/twin-state.json" || fail "the twin's note is not \"ok\""
cmp -s "$work/window/system.dat" "$work/twin/system.dat" ||
    fail "the replayed session saved another system.dat"
echo "held keys test: Backspace held $((up - down)) frames, keypad Enter; replayed to the same state"
