#!/usr/bin/env bash
# The real program on Wayland: weston's headless output, SDL's Wayland driver. On an output of
# 800x600 logical pixels at scale 1 and 2, the window shows the title as the headless twin
# draws it, grown in whole steps to the output's scale and centred; the compositor asking the
# window to close raises the quit question, whose "yes" ends the game with 0; SIGTERM and
# the compositor going away end it with 0 as well, the window's size remembered.
# Usage: wayland_test.sh GAME_BINARY REPLAY_BINARY SEAT_MODULE PICTURE_DIFF GAME_FOLDER
set -u
game=$(realpath "$1")
replay=$(realpath "$2")
seat_module=$3
picture_diff=$(realpath "$4")
content=$(realpath "$5")
work=$(mktemp -d)
cleanup() {
    [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null
    stop_weston
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "wayland test: $*" >&2
    [ -f "$work/weston.log" ] && grep -i -E "funyamo|error" "$work/weston.log" | tail -5 >&2
    exit 1
}
# Until weston.sh has started one, there is no compositor to stop.
stop_weston() { :; }
source "$(dirname "$0")/weston.sh"

# A game folder of its own for each run: the sample content and an empty save folder.
fresh_game() {
    rm -rf "$work/game"
    mkdir -p "$work/game/save"
    ln -s "$content/KEMU" "$content/PAMU" "$work/game/"
}

# The twin's pictures: the title once settled, and the quit question raised by the close box.
fresh_game
"$replay" --dir "$work/game" --frames 201 --shot 200:"$work/title.png" >/dev/null ||
    fail "the twin did not run"
echo "150 close" >"$work/close.txt"
"$replay" --dir "$work/game" --frames 251 --input "$work/close.txt" \
    --shot 250:"$work/question.png" >/dev/null || fail "the twin did not run"

start_game() {
    fresh_game
    (cd "$work/game" && exec "$game") 2>"$work/game.err" &
    pid=$!
}

# end_of_game HOW: waits for the game to end after HOW, and checks that it ended with 0 and
# wrote its window's size.
end_of_game() {
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && fail "the game did not end after $1"
    wait "$pid"
    local code=$?
    pid=""
    [ "$code" -eq 0 ] || fail "exit code $code after $1: $(tail -3 "$work/game.err")"
    grep -qx "scale 1" "$work/game/window.txt" || fail "no window size remembered after $1"
}

for scale in 1 2; do
    start_weston 800 600 "$scale"
    start_game
    # The pointer's arrow off the picture, in the output's corner.
    send "move 799 599"
    wait_for_picture "$work/title.png" $((80 * scale)) $((60 * scale)) "$scale"
    if [ "$scale" -eq 1 ]; then
        send close
        wait_for_picture "$work/question.png" 80 60 1
        # "Yes" at (263, 275) of the picture.
        send "move 343 335" "press 272"
        sleep 0.1
        send "release 272"
        end_of_game "the quit question's yes"
    else
        kill -TERM "$pid"
        end_of_game "SIGTERM"
        start_game
        send "move 799 599"
        wait_for_picture "$work/title.png" 160 120 2
        stop_weston
        end_of_game "the compositor ended"
    fi
    stop_weston
done
echo "wayland test: the title at 1x and 2x as the twin draws it; closed by the quit question," \
    "SIGTERM and the compositor ending, each with 0"
