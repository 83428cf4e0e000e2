# Sourced by the Wayland window tests, which set $work and fail() first: a private weston on
# its headless output, drawn by its CPU renderer, with the test's seat module for a pointer
# and a keyboard, and the game pointed at it through SDL's Wayland driver with no sound
# device. Ends the test with 77 (skipped) where weston, its screenshot client or the seat
# module is missing. The seat module's path comes in $seat_module.
for tool in weston weston-screenshooter; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
[ -f "$seat_module" ] || { echo "no seat module for weston (libweston-10-dev): skipped"; exit 77; }
export XDG_RUNTIME_DIR=$work/runtime WAYLAND_DISPLAY=funyamo-test SDL_VIDEODRIVER=wayland
export SDL_AUDIODRIVER=dummy FUNYAMO_WESTON_INPUT=$work/seat-input
unset DISPLAY
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
mkfifo "$FUNYAMO_WESTON_INPUT"
# The window loads the system's display drivers, which keep memory of their own to the end;
# leaks of the program itself are checked by the headless tests.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# start_weston WIDTH HEIGHT SCALE: an output of WIDTH x HEIGHT logical pixels, each SCALE
# device pixels a side. The kiosk shell shows one window with the keyboard's focus, centred
# over an empty output, with no panel or background; --debug lets screenshots be taken.
start_weston() {
    rm -f "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
    weston --backend=headless-backend.so --use-pixman --width="$1" --height="$2" --scale="$3" \
        --socket="$WAYLAND_DISPLAY" --shell=kiosk-shell.so --modules="$seat_module" --debug \
        --idle-time=0 --no-config --log="$work/weston.log" >/dev/null 2>&1 &
    weston=$!
    for _ in $(seq 50); do
        [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && grep -q "funyamo seat: ready" \
            "$work/weston.log" 2>/dev/null && return
        kill -0 "$weston" 2>/dev/null || break
        sleep 0.1
    done
    tail -5 "$work/weston.log" >&2
    fail "weston did not start"
}

stop_weston() {
    [ -n "${weston:-}" ] && kill "$weston" 2>/dev/null && wait "$weston" 2>/dev/null
    weston=""
}

# Lines for the seat module (move X Y, press/release BUTTON, key-down/key-up KEY, close).
send() {
    printf '%s\n' "$@" >"$FUNYAMO_WESTON_INPUT"
}

# screenshot PATH: the whole output as it is shown now.
screenshot() {
    local folder
    folder=$(mktemp -d "$work/shot.XXXXXX")
    (cd "$folder" && weston-screenshooter) || fail "no screenshot"
    mv "$folder"/*.png "$1" && rmdir "$folder"
}

# wait_for_picture FRAME X Y SCALE [SECONDS]: waits until the output shows the 640x480 frame
# FRAME.png grown to SCALE with its corner at (X, Y), leaving the last screenshot in
# $work/output.png; calls fail() when it does not within SECONDS (default 20).
wait_for_picture() {
    local end=$((SECONDS + ${5:-20}))
    while :; do
        screenshot "$work/output.png"
        "$picture_diff" "$work/output.png" "$1" "$2" "$3" "$4" >"$work/diff.txt" && return
        [ $SECONDS -ge $end ] && fail "the output never showed $(basename "$1"): $(cat "$work/diff.txt")"
        sleep 0.5
    done
}
