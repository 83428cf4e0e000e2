#!/usr/bin/env bash
# A session played in the real window on Wayland (weston's headless output; pointer and keys
# sent through the test's seat module, as a player's would come from the compositor) and
# recorded with --record replays on the headless twin to the same state dump.
# Usage: wayland_replay_test.sh REPLAY_BINARY SEAT_MODULE GAME_FOLDER
set -u
replay=$(realpath "$1")
seat_module=$2
content=$(realpath "$3")
work=$(mktemp -d)
cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    stop_weston
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "wayland record/replay test: $*" >&2
    exit 1
}
# Until weston.sh has started one, there is no compositor to stop.
stop_weston() { :; }
source "$(dirname "$0")/weston.sh"

# The sample game's content, with a save folder of the test's own: a first run.
mkdir -p "$work/game/save"
ln -s "$content/PAMU" "$content/KEMU" "$work/game/"
start_weston 640 480 1
frames=600
"$replay" --window --dir "$work/game" --frames $frames --record "$work/session.txt" \
    --state "$work/window.json" 2>"$work/game.err" &
pid=$!
# The window is up once the compositor has given it the keyboard: the record says so at
# once. The session below then takes about a second of the run's ten.
for _ in $(seq 150); do
    grep -q 'focus on' "$work/session.txt" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended early: $(tail -3 "$work/game.err")"
    sleep 0.1
done
grep -q 'focus on' "$work/session.txt" || fail "the window never had the keyboard"

# The kiosk shell puts the 640x480 window over the whole output: its pixels are the game's.
send "move 100 120" "press 272"
sleep 0.1
send "release 272"
sleep 0.3
send "key-down 59"
sleep 0.2
send "key-up 59" "move 300 200" "press 273"
sleep 0.1
send "release 273"
sleep 0.2
send "move 420 330"

wait "$pid" || fail "the window run failed: $(tail -3 "$work/game.err")"
pid=""
grep -q 'press left' "$work/session.txt" || fail "no click was recorded"
grep -q 'press right' "$work/session.txt" || fail "no right click was recorded"
grep -q 'key-down 59' "$work/session.txt" || fail "no F1 was recorded"

"$replay" --dir "$work/game" --frames $frames --input "$work/session.txt" \
    --state "$work/headless.json" || fail "the headless replay failed"
if ! cmp -s "$work/window.json" "$work/headless.json"; then
    diff <(tr ',' '\n' <"$work/window.json") <(tr ',' '\n' <"$work/headless.json") | head -20
    fail "state dumps differ"
fi
grep -q '"fpsShown":1' "$work/headless.json" || fail "F1 did not reach the game"
grep -q '"mouseX":420,"mouseY":330' "$work/headless.json" || fail "the pointer did not move"
echo "wayland record/replay test: $(wc -l <"$work/session.txt") events replayed to the same state"
