#!/usr/bin/env bash
# A session played in the real window under Xvfb (pointer and keys sent with xdotool) and
# recorded with --record replays on the headless twin to the same state dump.
# Usage: record_replay_test.sh REPLAY_BINARY GAME_FOLDER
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
    echo "record/replay test: $*" >&2
    exit 1
}

source "$(dirname "$0")/xvfb.sh"

# The sample game's content, with a save folder of the test's own: a first run.
mkdir -p "$work/game/save"
ln -s "$content/PAMU" "$content/KEMU" "$work/game/"
frames=300
"$replay" --window --dir "$work/game" --frames $frames --record "$work/session.txt" \
    --state "$work/window.json" &
pid=$!

wait_for_game_window

# A player's click holds the button for a moment.
click() {
    xdotool mousemove --window "$window" "$1" "$2" mousedown "$3"
    sleep 0.1
    xdotool mouseup "$3"
}
sleep 0.5
click 100 120 1
sleep 0.3
xdotool keydown F1
sleep 0.2
xdotool keyup F1
click 300 200 3
sleep 0.2
xdotool mousemove --window "$window" 420 330

wait "$pid" || fail "the window run failed"
pid=""
grep -q 'press left' "$work/session.txt" || fail "no click was recorded"
grep -q 'key-down 59' "$work/session.txt" || fail "no F1 was recorded"

"$replay" --dir "$work/game" --frames $frames --input "$work/session.txt" \
    --state "$work/headless.json" || fail "the headless replay failed"
if ! cmp -s "$work/window.json" "$work/headless.json"; then
    diff <(tr ',' '\n' <"$work/window.json") <(tr ',' '\n' <"$work/headless.json") | head -20
    fail "state dumps differ"
fi
grep -q '"fpsShown":1' "$work/headless.json" || fail "F1 did not reach the game"
grep -q '"mouseX":420,"mouseY":330' "$work/headless.json" || fail "the pointer did not move"
echo "record/replay test: $(wc -l <"$work/session.txt") events replayed to the same state"
