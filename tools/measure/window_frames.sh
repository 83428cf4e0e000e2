#!/usr/bin/env bash
# Measures the real window under a private Xvfb display of 1920x1080: the creature idle in
# its room for a while at each window scale, with no input. For each run it reports the
# frame period (mean, 99th percentile, share over 17 ms), the time the system's display
# calls took, the process's CPU use, the time from start to the first frame shown and the
# peak memory.
# Usage: window_frames.sh REPLAY_BINARY GAME_FOLDER [SECONDS [SCALE...]]
#   GAME_FOLDER holds PAMU and KEMU (or their archives) and save/save_0.dat; the run plays
#   slot 0 in the room. SECONDS defaults to 60, the scales to 1 2. A runner without
#   --frame-times (an older build) is timed at its renderer's present calls instead.
set -euo pipefail
replay=$(realpath "$1")
content=$(realpath "$2")
seconds=${3:-60}
scales=("${@:4}")
[ ${#scales[@]} -eq 0 ] && scales=(1 2)

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$work/present_log.so" "$(dirname "$0")/present_log.c" -ldl

# The first free display from :7 on.
display=7
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
export DISPLAY=:$display SDL_AUDIODRIVER=dummy

for scale in "${scales[@]}"; do
    game=$work/game-$scale
    mkdir -p "$game"
    for entry in "$content"/*; do
        case "$(basename "$entry")" in
        save) cp -r "$entry" "$game/" ;;
        system.dat | window.txt) ;;
        *) ln -s "$entry" "$game/" ;;
        esac
    done
    printf 'scale %s\n' "$scale" >"$game/window.txt"
    python3 - "$replay" "$game" "$seconds" "$scale" "$work" <<'PY'
import os, subprocess, sys, time

replay, game, seconds, scale, work = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4], sys.argv[5]
ticks = os.sysconf("SC_CLK_TCK")
times_path = os.path.join(work, "frames-%s.txt" % scale)
calls_path = os.path.join(work, "calls-%s.txt" % scale)
has_frame_times = b"--frame-times" in subprocess.run([replay, "--help"], capture_output=True).stdout
# Two seconds more than measured: the first two are start-up and are left out.
frames = int((seconds + 2) * 1000 / 16)
command = [replay, "--window", "--dir", game, "--scene", "0", "--slot", "0", "--view", "room",
           "--frames", str(frames)]
if has_frame_times:
    command += ["--frame-times", times_path]
env = dict(os.environ, LD_PRELOAD=os.path.join(work, "present_log.so"), FUNYAMO_PRESENT_LOG=calls_path)

def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks

launched = time.monotonic_ns()
process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(5)
cpu0, wall0 = cpu_seconds(process.pid), time.monotonic()
time.sleep(seconds - 5)
cpu1, wall1 = cpu_seconds(process.pid), time.monotonic()
_, status, usage = os.wait4(process.pid, 0)

calls = [tuple(map(int, line.split())) for line in open(calls_path) if line.strip()]
if has_frame_times:
    shown = [int(line.split()[1]) for line in open(times_path) if line.strip()]
else:
    shown = [start + length for start, length in calls]
first = shown[0]
periods = [(b - a) / 1e6 for a, b in zip(shown, shown[1:]) if a >= first + 2e9]
periods.sort()
mean = sum(periods) / len(periods)
over = sum(1 for p in periods if p > 17.0) / len(periods) * 100
lengths = sorted(length / 1e6 for _, length in calls)
print("scale %sx%s: %d frames over %.0f s; frame period mean %.2f ms, median %.2f, 99th %.2f, "
      "max %.1f, over 17 ms %.2f %%; display calls mean %.3f ms, 99th %.3f; CPU %.1f %% of a core; "
      "start to first frame %.0f ms; peak memory %.1f MiB; exit %d" % (
          scale, "" if has_frame_times else " (renderer presents)", len(periods), sum(periods) / 1000,
          mean, periods[len(periods) // 2], periods[int(len(periods) * 0.99)], periods[-1], over,
          sum(lengths) / max(len(lengths), 1), lengths[int(len(lengths) * 0.99)] if lengths else 0,
          (cpu1 - cpu0) / (wall1 - wall0) * 100, (first - launched) / 1e6, usage.ru_maxrss / 1024,
          os.waitstatus_to_exitcode(status)))
PY
done
