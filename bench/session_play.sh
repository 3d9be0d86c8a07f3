# Sourced by the session scripts: the seeded game and the taps that play it
# (PLAY, then jumps, the revive offer's close and PLAY AGAIN!) at a steady beat.
# A returning player by default, so the taps reach the run; --first-launch
# keeps the first-launch slides in front of the title.
#
#   session_args FRAMES WINDOW DATA_DIR FIRST_LAUNCH   -> fills the array "args"
session_args() {
  local frames="$1" window="$2" data="$3" first="$4"
  mkdir -p "$data"
  if ((first == 0)); then
    printf '%s' '{"tutorials":{"main":true}}' >"$data/userdata.json"
  fi
  args=(--seed 7 --window "$window" --data-dir "$data" --frames "$frames" --tap "1100:20,40")
  local taps=("322,-182" "-450,330" "150,200") n=0 f
  for ((f = 1400; f < frames; f += 36, n++)); do args+=(--tap "$f:${taps[n % 3]}"); done
}
