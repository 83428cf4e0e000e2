# Sourced by the window tests: starts a private Xvfb display for this script and points the
# game at it, with no sound device. Sets $xvfb to the server's process id; calls fail() when
# the server does not start.
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
xvfb=$!
read -r -t 10 display <&3 || fail "Xvfb did not start"
export DISPLAY=:$display SDL_AUDIODRIVER=dummy
# The window loads the system's display drivers, which keep memory of their own to the end;
# leaks of the program itself are checked by the headless tests.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# Waits up to five seconds for the game's window to show and sets $window to its id; calls
# fail() when none shows.
wait_for_game_window() {
    window=""
    for _ in $(seq 50); do
        window=$(xdotool search --onlyvisible --name 'ver1\.0b' 2>/dev/null | head -n 1)
        [ -n "$window" ] && return
        sleep 0.1
    done
    fail "no window appeared"
}
