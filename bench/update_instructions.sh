#!/usr/bin/env bash
# Instructions per busiest update, normal and super mode, counted by callgrind
# inside the measured frames of bench_run_frame_busy only. Unlike times, the
# counts repeat exactly from run to run and do not care how loaded the machine is.
#
#   bench/update_instructions.sh [--bench PATH]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bench="$here/build/release/bench_run_frame_busy"
while (($#)); do
  case "$1" in
    --bench) bench="$2"; shift ;;
    *) echo "usage: $0 [--bench PATH]" >&2; exit 2 ;;
  esac
  shift
done
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
for which in BM_BusyRunFrameUpdate/ BM_BusyRunFrameUpdateSuperMode/; do
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*measuredStep*' \
    --callgrind-out-file="$scratch/out" "$bench" --benchmark_filter="^$which" >"$scratch/console" 2>&1 || {
    tail -5 "$scratch/console" >&2
    exit 1
  }
  frames=$(grep -o 'iterations:[0-9]*' "$scratch/console" | head -1 | cut -d: -f2)
  ir=$(grep '^summary:' "$scratch/out" | awk '{print $2}')
  awk -v w="${which%/}" -v ir="$ir" -v f="$frames" 'BEGIN { printf "%s: %.0f instructions per update over %d updates\n", w, ir / f, f }'
done
