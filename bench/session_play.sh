# Sourced by the session scripts: the seeded game and the taps that play it
# (PLAY, then jumps, the revive offer's close and PLAY AGAIN!) at a steady beat.
# Between those beats, presses that only land when their button shows close
# what comes up between runs: the unlocked badges' carousel, then the badges
# screen behind it (back to the recap), and a badge's details should a beat's
# tap have opened them there.
# A returning player by default, so the taps reach the run; --first-launch
# shows the first-launch slides in front of the title first, swiped through
# page by page and closed with GET STARTED as a new player does, then plays.
#
#   session_args FRAMES WINDOW DATA_DIR FIRST_LAUNCH   -> fills the array "args"
session_args() {
  local frames="$1" window="$2" data="$3" first="$4"
  mkdir -p "$data"
  args=(--seed 7 --window "$window" --data-dir "$data" --frames "$frames")
  local play=1100 from=1400 f
  if ((first == 0)); then
    printf '%s' '{"tutorials":{"main":true}}' >"$data/userdata.json"
  else
    for f in 1100 1150 1200 1250; do args+=(--swipe "$f:300,0,-300,0"); done
    args+=(--tap "1300:450,290")
    play=1400 from=1700
  fi
  args+=(--tap "$play:20,40")
  local taps=("322,-182" "-450,330" "150,200") n=0
  for ((f = from; f < frames; f += 36, n++)); do
    args+=(--tap "$f:${taps[n % 3]}")
    local g
    for g in "6:layer_menus.carousel.close" "24:layer_menus.grp_main.main.back" "30:layer_menus.grp_main.detail.close"; do
      if ((f + ${g%%:*} < frames)); then args+=(--tap-if "$((f + ${g%%:*})):${g#*:}"); fi
    done
  done
}
