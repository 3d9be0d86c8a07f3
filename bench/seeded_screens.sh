#!/usr/bin/env bash
# Screenshots of one seeded headless game at fixed frames (loading, title, the
# run, the revive offer, the recap, the next run), played by the same taps as
# bench/session_cost.sh (bench/session_play.sh). Two builds' folders compare with `cmp`: the software
# renderer draws the same pixels bit for bit, so equal files are equal pictures.
# --windowed takes them from a real window on a private Xvfb display whose only
# OpenGL is Mesa's software rasterizer (llvmpipe), on the game's virtual clock
# so that the same frames show the same moments: the game draws that window in
# software, and with --opengl through llvmpipe (which too draws the same pixels
# run after run); it needs the Debian packages xvfb and libgl1-mesa-dri (CI does
# not run this script).
#
#   bench/seeded_screens.sh OUT_DIR [--window WxH] [--game PATH] [--windowed [--opengl]]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: $0 OUT_DIR [--window WxH] [--game PATH] [--windowed [--opengl]]}"
shift
game="$here/build/release/krewz"
window="1366x768"
windowed=0
opengl=""
while (($#)); do
  case "$1" in
    --window) window="$2"; shift ;;
    --game) game="$2"; shift ;;
    --windowed) windowed=1 ;;
    --opengl) opengl=opengl ;;
    *) echo "usage: $0 OUT_DIR [--window WxH] [--game PATH] [--windowed [--opengl]]" >&2; exit 2 ;;
  esac
  shift
done

mkdir -p "$out"
scratch="$(mktemp -d)"
xpid=""
trap 'rm -rf "$scratch"; [[ -n "$xpid" ]] && kill "$xpid" 2>/dev/null || true' EXIT
frames=7200
source "$here/bench/session_play.sh"
session_args "$frames" "$window" "$scratch/data" 0
if ((windowed)); then
  source "$here/bench/software_gl.sh"
  start_software_gl "$window" "$scratch" $opengl
  args+=(--virtual-clock)
else
  args+=(--headless)
fi
for f in 400 1000 1090 1200 1300 1500 1700 2000 2300 2600 3000 3400 3800 4200 4600 5000 5500 6000 6500 7100; do
  args+=(--screenshot "$f:$out/frame-$f.png")
done
"$game" "${args[@]}" >"$scratch/console" 2>&1 || { tail -5 "$scratch/console" >&2; exit 1; }
ls "$out" | wc -l
