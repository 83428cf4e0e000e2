#!/usr/bin/env bash
# Measures the real window under a private Xvfb display of 1920x1080 with no window manager:
# at each window scale, a creature is loaded from the title (the pointer driven with xdotool),
# its greeting is clicked away as a player would, and it is then left idle in its room with no
# input, no balloon open and no scene running. Each run reports the frame period (mean,
# median, 99th percentile, share over 17 ms), the time the system's display calls took, the
# process's CPU use while idle, the time from start to the first frame shown and the peak
# memory.
# Usage: window_frames.sh REPLAY_BINARY GAME_FOLDER [SECONDS [SCALE...]]
#   GAME_FOLDER holds PAMU and KEMU (or their archives); the run gets a settings file and a
#   level-1 creature in slot 0 of its own. SECONDS (idle time measured) defaults to 60, the
#   scales to 1 2. A runner without --frame-times (an older build) is timed at its
#   renderer's present calls instead.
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
    mkdir -p "$game/save"
    for entry in "$content"/*; do
        case "$(basename "$entry")" in
        save | system.dat | window.txt) ;;
        *) ln -s "$entry" "$game/" ;;
        esac
    done
    # Settings with no notes and both sounds on, so that the title comes first; and a girl
    # of the first kind at level 1, adopted at noon on 2026-12-14.
    head -c 1334 /dev/zero >"$game/system.dat"
    xxd -r -p >"$game/save/save_0.dat" <<'SLOT'
00000000ea0700000c0000000e00000001000000210000002100000001000000
c800000000000000640000006400000000000000881300000000000001000000
SLOT
    printf 'scale %s\n' "$scale" >"$game/window.txt"
    python3 - "$replay" "$game" "$seconds" "$scale" "$work" <<'PY'
import bisect, os, resource, subprocess, sys, time

replay, game, seconds, scale, work = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4], sys.argv[5]
ticks = os.sysconf("SC_CLK_TCK")
times_path = os.path.join(work, "frames-%s.txt" % scale)
calls_path = os.path.join(work, "calls-%s.txt" % scale)
has_frame_times = b"--frame-times" in subprocess.run([replay, "--help"], capture_output=True).stdout
# Start-up, the title, loading the creature and its greeting take some 27 s before the idle
# time measured; the runner stops by itself a little after it.
frames = int((seconds + 32) * 1000 / 16)
command = [replay, "--window", "--dir", game, "--frames", str(frames)]
if has_frame_times:
    command += ["--frame-times", times_path]
env = dict(os.environ, LD_PRELOAD=os.path.join(work, "present_log.so"), FUNYAMO_PRESENT_LOG=calls_path)

def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / ticks

def xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], capture_output=True, text=True).stdout

launched = time.monotonic_ns()
process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
window = ""
for _ in range(100):
    window = xdotool("search", "--onlyvisible", "--pid", process.pid).split()
    if window:
        window = window[0]
        break
    time.sleep(0.1)
if not window:
    process.kill()
    sys.exit("scale %sx: no window appeared" % scale)
time.sleep(4)
# Where the picture sits in the window: the largest whole step, centred.
size = xdotool("getwindowgeometry", window).split("Geometry:")[1].split()[0]
width, height = map(int, size.split("x"))
step = max(1, min(width // 640, height // 480))
left, top = (width - 640 * step) // 2, (height - 480 * step) // 2

def click(x, y):
    xdotool("mousemove", "--window", window, left + x * step + step // 2, top + y * step + step // 2, "click", 1)

click(450, 385)  # the title menu's first item: the slot list
time.sleep(3)
click(200, 40)  # slot 0: load the creature
time.sleep(1)
xdotool("mousemove", "--window", window, left + 600 * step, top + 460 * step)
time.sleep(10)
# The day's greeting waits in its balloon for a click; a click on the balloon, twice for a
# greeting of two pages, closes it, and the pointer leaves to a bare corner of the floor.
for _ in range(2):
    click(500, 80)
    time.sleep(2)
xdotool("mousemove", "--window", window, left + 600 * step, top + 460 * step)
time.sleep(3)
# What the idle run looks like, for a look by eye.
shot = os.path.join(os.environ.get("TMPDIR", "/tmp"), "window_frames-idle-%sx.png" % scale)
subprocess.run(["import", "-window", "root", shot], capture_output=True)
start_ns = time.monotonic_ns()
cpu0, wall0 = cpu_seconds(process.pid), time.monotonic()
time.sleep(seconds)
cpu1, wall1 = cpu_seconds(process.pid), time.monotonic()
end_ns = time.monotonic_ns()
# A run that does not end on its own (a message box waiting for a click) is stopped.
deadline = time.monotonic() + 30
while process.poll() is None and time.monotonic() < deadline:
    time.sleep(0.2)
if process.poll() is None:
    process.kill()
    sys.exit("scale %sx: the run did not end; stopped" % scale)
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
status = process.returncode
calls = []
if os.path.exists(calls_path):
    calls = [tuple(map(int, line.split())) for line in open(calls_path) if line.strip()]
if has_frame_times:
    shown = [int(line.split()[1]) for line in open(times_path) if line.strip()]
else:
    shown = [start + length for start, length in calls]
first = shown[0]
periods = [(b - a) / 1e6 for a, b in zip(shown, shown[1:]) if a >= start_ns and b <= end_ns]
periods.sort()
mean = sum(periods) / len(periods)
over = sum(1 for p in periods if p > 17.0) / len(periods) * 100
lengths = sorted(length / 1e6 for _, length in calls)
# Each frame over 17 ms, put down to its display call when that call took over a millisecond,
# else to the frame's drawing and wait.
ends = sorted(start + length for start, length in calls)
length_at = dict((start + length, length) for start, length in calls)
slow_display = 0
for a, b in zip(shown, shown[1:]):
    if a < start_ns or b > end_ns or (b - a) / 1e6 <= 17.0:
        continue
    i = bisect.bisect_right(ends, b) - 1
    if i >= 0 and b - ends[i] < 2000000 and ends[i] > a and length_at[ends[i]] > 1000000:
        slow_display += 1
print("scale %sx%s: %d frames over %.0f s; frame period mean %.2f ms, median %.2f, 99th %.2f, "
      "max %.1f, over 17 ms %.2f %% (%d of them with a display call over 1 ms); display calls "
      "mean %.3f ms, 99th %.3f; CPU %.1f %% of a core; "
      "start to first frame %.0f ms; peak memory %.1f MiB; exit %d; idle room: %s" % (
          scale, "" if has_frame_times else " (renderer presents)", len(periods), sum(periods) / 1000,
          mean, periods[len(periods) // 2], periods[int(len(periods) * 0.99)], periods[-1], over, slow_display,
          sum(lengths) / max(len(lengths), 1), lengths[int(len(lengths) * 0.99)] if lengths else 0,
          (cpu1 - cpu0) / (wall1 - wall0) * 100, (first - launched) / 1e6, usage.ru_maxrss / 1024,
          status, shot))
PY
done
