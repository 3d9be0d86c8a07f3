#!/usr/bin/env bash
# What a played session costs the machine: peak resident memory, CPU seconds
# over wall seconds and frames a second, for a seeded game played by taps at a
# steady beat (bench/session_play.sh).
#
#   bench/session_cost.sh [--windowed [--opengl]] [--first-launch] [--window WxH] [--seconds N] [--game PATH] [--trace SECONDS] [--peak-map]
#
# Headless by default (offscreen software drawing, virtual clock: as fast as the
# machine goes, so CPU/wall says nothing there). --windowed opens a real window
# on a private Xvfb display whose only OpenGL is Mesa's software rasterizer
# (llvmpipe), as on a machine without a GPU driver, at the game's own 60 Hz
# pace; the game then draws in software, and --opengl makes it draw through
# llvmpipe. Needs the Debian packages xvfb and libgl1-mesa-dri (CI does not run
# this script).
#
# The game's CPU counts all its threads, the driver's drawing threads among
# them; the X server's CPU (copying each finished frame to the screen) is given
# apart, and so is the CPU a frame takes, which says what holding 60 frames a
# second would cost even when a loaded machine holds fewer. --trace N adds a
# line every N seconds: cores of the game and of the X server over those
# seconds, and the game's resident memory then, heap and pictures (anonymous)
# apart from mapped files (libraries). --peak-map ends with where the resident
# memory lay at its highest, by kind of mapping (bench/memory_map.sh).
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
game="$here/build/release/krewz"
window="1366x768"
seconds=300
windowed=0
opengl=""
first=0
trace=0
peakmap=0
while (($#)); do
  case "$1" in
    --windowed) windowed=1 ;;
    --opengl) opengl=opengl ;;
    --first-launch) first=1 ;;
    --window) window="$2"; shift ;;
    --seconds) seconds="$2"; shift ;;
    --game) game="$2"; shift ;;
    --trace) trace="$2"; shift ;;
    --peak-map) peakmap=1 ;;
    *) echo "usage: $0 [--windowed [--opengl]] [--first-launch] [--window WxH] [--seconds N] [--game PATH] [--trace SECONDS] [--peak-map]" >&2; exit 2 ;;
  esac
  shift
done

frames=$((seconds * 60))
scratch="$(mktemp -d)"
xpid=""
trap 'rm -rf "$scratch"; [[ -n "$xpid" ]] && kill "$xpid" 2>/dev/null || true' EXIT

source "$here/bench/session_play.sh"
session_args "$frames" "$window" "$scratch/data" "$first"

if ((windowed)); then
  source "$here/bench/software_gl.sh"
  start_software_gl "$window" "$scratch" $opengl
else
  args+=(--headless)
fi

ticks="$(getconf CLK_TCK)"
# utime + stime of a process, all its threads, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# "VmRSS RssAnon RssFile" of a process, in kB.
resident() { awk '/^(VmRSS|RssAnon|RssFile):/ {v[$1] = $2} END {print v["VmRSS:"] + 0, v["RssAnon:"] + 0, v["RssFile:"] + 0}' "/proc/$1/status" 2>/dev/null || echo "0 0 0"; }

x_before=0
[[ -n "$xpid" ]] && x_before="$(cpu_ticks "$xpid")"
/usr/bin/time -f "%e %U %S %M" -o "$scratch/time" "$game" "${args[@]}" >"$scratch/console" 2>&1 &
timer=$!
sleep 0.2
gpid="$(pgrep -P "$timer" | head -1 || true)"
mapper=""
if ((peakmap)) && [[ -n "$gpid" ]]; then
  "$here/bench/memory_map.sh" --peak "$gpid" >"$scratch/peak-map" &
  mapper=$!
fi

if ((trace > 0)); then
  t=0 g_last=0 x_last="$x_before"
  while [[ -n "$gpid" ]] && kill -0 "$gpid" 2>/dev/null; do
    sleep "$trace"
    t=$((t + trace))
    g_now="$(cpu_ticks "$gpid")"
    x_now=0
    [[ -n "$xpid" ]] && x_now="$(cpu_ticks "$xpid")"
    read -r rss anon file <<<"$(resident "$gpid")"
    ((rss > 0)) || break
    awk -v t="$t" -v s="$trace" -v hz="$ticks" -v g=$((g_now - g_last)) -v x=$((x_now - x_last)) -v r="$rss" -v a="$anon" -v f="$file" 'BEGIN {
      printf "  %4d s: game %.2f cores, X server %.2f cores, resident %.0f MB (anonymous %.0f, files %.0f)\n",
        t, g / hz / s, x / hz / s, r / 1024, a / 1024, f / 1024
    }'
    g_last="$g_now" x_last="$x_now"
  done
fi

wait "$timer" || {
  echo "the game failed:" >&2
  tail -5 "$scratch/console" >&2
  exit 1
}
x_after=0
[[ -n "$xpid" ]] && x_after="$(cpu_ticks "$xpid")"
read -r wall user sys peak_kb <"$scratch/time"
awk -v w="$wall" -v u="$user" -v s="$sys" -v k="$peak_kb" -v f="$frames" -v x=$((x_after - x_before)) -v hz="$ticks" \
    -v mode="$([[ $windowed == 1 ]] && echo windowed || echo headless)" -v win="$window" 'BEGIN {
  printf "%s %s: %d frames in %.1f s wall, %.1f s CPU (%.2f cores), %.1f fps, peak resident %.0f MB\n",
    mode, win, f, w, u + s, (u + s) / w, f / w, k / 1024
  if (mode == "windowed") {
    printf "X server: %.1f s CPU (%.2f cores); game and X server together %.2f cores\n",
      x / hz, x / hz / w, (u + s + x / hz) / w
    printf "CPU per frame: %.1f ms (game and X server), %.2f cores at 60 frames a second\n",
      (u + s + x / hz) * 1000 / f, (u + s + x / hz) * 60 / f
  }
}'
if [[ -n "$mapper" ]]; then
  wait "$mapper" || true
  cat "$scratch/peak-map"
fi
