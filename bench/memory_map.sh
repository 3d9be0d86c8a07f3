#!/usr/bin/env bash
# Where a running game's resident memory lies, by kind of mapping: the heap
# (the main arena and each thread's own arenas apart), large blocks malloc maps
# on its own, thread stacks, JIT-compiled code, shared memory with the X
# server, and each library's pages.
#
#   bench/memory_map.sh PID            -> the breakdown now
#   bench/memory_map.sh --peak PID     -> polls until the process ends and gives
#                                         the breakdown at its highest resident memory
set -euo pipefail

summarize() {
  awk '
    function flush() {
      if (name == "") return
      kind = ""
      if (name == "[heap]") kind = "heap: main arena"
      else if (name == "[stack]") kind = "main thread stack"
      else if (name ~ /^\[/) kind = "kernel pages " name
      else if (name ~ /^\/(SYSV|dev\/shm|memfd:)/ || name ~ /^\/memfd:/) kind = "shared memory " name
      else if (name ~ /\.so/) { n = name; sub(/.*\//, "", n); sub(/\.so.*/, ".so", n); kind = "library " n }
      else if (name != "anon") kind = "file " name
      else if (perms ~ /x/) kind = "anonymous code (JIT)"
      else if (prevname == "anon" && prevperms == "---p" && prevsize <= 8192 && size >= 8000 && size <= 8200 && perms ~ /rw/) kind = "thread stacks"
      else kind = "anonymous"
      rows[++nrows] = kind; rss[nrows] = r; sz[nrows] = size; pm[nrows] = perms; nm[nrows] = name
      prevname = name; prevperms = perms; prevsize = size
    }
    /^[0-9a-f]+-[0-9a-f]+ / {
      flush()
      split($1, a, "-"); perms = $2
      name = ($6 == "") ? "anon" : $6
      for (i = 7; i <= NF; i++) name = name " " $i
      r = 0; size = 0
      next
    }
    /^Size:/ { size = $2 }
    /^Rss:/ { r = $2 }
    END {
      flush()
      # glibc gives each thread that mallocs an arena: a read-write part and the
      # rest of its 64 MB reservation right after it, with no access.
      for (i = 1; i <= nrows; i++) {
        k = rows[i]
        if (k == "anonymous" && pm[i] ~ /rw/ && i < nrows && nm[i + 1] == "anon" && pm[i + 1] == "---p" && sz[i] + sz[i + 1] == 65536) k = "heap: thread arenas"
        else if (k == "anonymous" && pm[i] == "---p") k = "reserved, no access"
        total[k] += rss[i]; count[k]++; all += rss[i]
      }
      for (k in total) if (total[k] >= 512) printf "%9.1f MB  %4d  %s\n", total[k] / 1024, count[k], k | "sort -rn"
      close("sort -rn")
      printf "%9.1f MB  in all (kinds under 0.5 MB not listed)\n", all / 1024
      print "the largest anonymous mappings (resident of size, MB):"
      for (i = 1; i <= nrows; i++) if (nm[i] == "anon" && rss[i] >= 2048) printf "%9.1f of %.1f  %s\n", rss[i] / 1024, sz[i] / 1024, pm[i] | "sort -rn | head -12"
      close("sort -rn | head -12")
    }' "$1"
}

if [[ "${1:-}" == "--peak" ]]; then
  pid="${2:?usage: $0 [--peak] PID}"
  best=0 at=0 start="$SECONDS"
  keep="$(mktemp)"
  trap 'rm -f "$keep" "$keep.now"' EXIT
  while kill -0 "$pid" 2>/dev/null; do
    now="$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)"
    if ((${now:-0} > best)) && cat "/proc/$pid/smaps" >"$keep.now" 2>/dev/null; then
      best="$now" at=$((SECONDS - start))
      mv "$keep.now" "$keep"
    fi
    sleep 0.5
  done
  echo "at the highest resident memory seen, $((best / 1024)) MB, $at s in:"
  summarize "$keep"
else
  pid="${1:?usage: $0 [--peak] PID}"
  cat "/proc/$pid/smaps" >"${TMPDIR:-/tmp}/smaps.$$"
  summarize "${TMPDIR:-/tmp}/smaps.$$"
  rm -f "${TMPDIR:-/tmp}/smaps.$$"
fi
