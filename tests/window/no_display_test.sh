#!/usr/bin/env bash
# Without a display the game says so on standard error and ends at once with a non-zero
# code, rather than running unseen until killed: with no display at all, and with a video
# driver named that does not exist.
# Usage: no_display_test.sh GAME_BINARY GAME_FOLDER
set -u
game=$(realpath "$1")
content=$(realpath "$2")
# An empty runtime folder, so that no Wayland compositor is found either.
runtime=$(mktemp -d)
err=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$runtime" "$err" "$work"' EXIT
# In a game folder of the sample game, where it would otherwise sit on its title until
# killed; a folder of the test's own, so that nothing it might write lands in the build's.
mkdir -p "$work/save"
ln -s "$content/PAMU" "$content/KEMU" "$work/"
cd "$work" || exit 1

failed=0
for setting in "no display" "no such driver"; do
    if [ "$setting" = "no display" ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$runtime" \
            timeout 10 "$game" 2>"$err"
    else
        SDL_VIDEODRIVER=nowhere timeout 10 "$game" 2>"$err"
    fi
    code=$?
    if [ "$code" -eq 124 ]; then
        echo "no display test ($setting): the game was still running after 10 s" >&2
        failed=1
    elif [ "$code" -eq 0 ]; then
        echo "no display test ($setting): the game ended with 0" >&2
        failed=1
    elif ! grep -q "no display" "$err"; then
        echo "no display test ($setting): standard error does not say so:" >&2
        cat "$err" >&2
        failed=1
    else
        echo "no display test ($setting): ended with $code: $(grep 'no display' "$err")"
    fi
done
exit "$failed"
