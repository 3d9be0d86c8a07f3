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
source "$here/bench/software_gl.sh"
start_software_gl 1366x768 "$scratch" opengl
export KR_BENCH_WINDOWED=1

"$build/bench_overdraw"
"$build/bench_run_frame_busy" --benchmark_filter=Draw
