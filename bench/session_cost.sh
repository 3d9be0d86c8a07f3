#!/usr/bin/env bash
# What a played session costs the machine: peak resident memory, CPU seconds
# over wall seconds and frames a second, for a seeded game played by taps at a
# steady beat (bench/session_play.sh).
#
#   bench/session_cost.sh [--windowed] [--first-launch] [--window WxH] [--seconds N] [--game PATH]
#
# Headless by default (offscreen software drawing, virtual clock: as fast as the
# machine goes, so CPU/wall says nothing there). --windowed opens a real window
# on a private Xvfb display drawn by Mesa's software OpenGL (llvmpipe), the way
# a machine without a GPU driver draws, at the game's own 60 Hz pace.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
game="$here/build/release/krewz"
window="1366x768"
seconds=300
windowed=0
first=0
while (($#)); do
  case "$1" in
    --windowed) windowed=1 ;;
    --first-launch) first=1 ;;
    --window) window="$2"; shift ;;
    --seconds) seconds="$2"; shift ;;
    --game) game="$2"; shift ;;
    *) echo "usage: $0 [--windowed] [--first-launch] [--window WxH] [--seconds N] [--game PATH]" >&2; exit 2 ;;
  esac
  shift
done

frames=$((seconds * 60))
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"; [[ -n "${xpid:-}" ]] && kill "$xpid" 2>/dev/null || true' EXIT

source "$here/bench/session_play.sh"
session_args "$frames" "$window" "$scratch/data" "$first"

if ((windowed)); then
  display=":$((90 + RANDOM % 400))"
  Xvfb "$display" -screen 0 "${window}x24" -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  sleep 1
  export DISPLAY="$display" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_RENDER_DRIVER=opengl
else
  args+=(--headless)
fi

/usr/bin/time -f "%e %U %S %M" -o "$scratch/time" "$game" "${args[@]}" >"$scratch/console" 2>&1 || {
  echo "the game failed:" >&2
  tail -5 "$scratch/console" >&2
  exit 1
}
read -r wall user sys peak_kb <"$scratch/time"
awk -v w="$wall" -v u="$user" -v s="$sys" -v k="$peak_kb" -v f="$frames" -v mode="$([[ $windowed == 1 ]] && echo windowed || echo headless)" -v win="$window" 'BEGIN {
  printf "%s %s: %d frames in %.1f s wall, %.1f s CPU (%.2f cores), %.1f fps, peak resident %.0f MB\n",
    mode, win, f, w, u + s, (u + s) / w, f / w, k / 1024
}'
