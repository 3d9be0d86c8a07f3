#!/usr/bin/env bash
# The drawing benchmarks (the title, a calm run frame, the busiest run frame,
# normal and super mode) measured in a real window drawn by Mesa's software
# OpenGL (llvmpipe) on a private Xvfb display, the way a machine without a GPU
# driver draws. A draw lasts until it is presented; median_cpu_ms counts the
# CPU of every thread of the process, the driver's drawing threads among them,
# which is what a frame costs such a machine. Needs the Debian packages xvfb
# and libgl1-mesa-dri (CI does not run this script).
#
#   bench/gl_frames.sh [--build DIR]      (the benchmarks' window is 1366x768)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build/release"
while (($#)); do
  case "$1" in
    --build) build="$2"; shift ;;
    *) echo "usage: $0 [--build DIR]" >&2; exit 2 ;;
  esac
  shift
done

scratch="$(mktemp -d)"
xpid=""
trap 'rm -rf "$scratch"; [[ -n "$xpid" ]] && kill "$xpid" 2>/dev/null || true' EXIT
# Room around the window: one that does not fit the screen with a title bar opens smaller.
Xvfb -displayfd 3 -screen 0 1430x832x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
[[ -s "$scratch/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -1 "$scratch/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_RENDER_DRIVER=opengl KR_BENCH_WINDOWED=1

"$build/bench_overdraw"
"$build/bench_run_frame_busy" --benchmark_filter=Draw
