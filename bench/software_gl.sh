# Sourced by the windowed scripts: a private Xvfb display whose only OpenGL is
# Mesa's software rasterizer (llvmpipe), as on a machine without a GPU driver.
# There the game draws its window with its own software renderer; "opengl" as
# a third argument makes it draw through llvmpipe instead.
#
#   start_software_gl WxH SCRATCH_DIR [opengl]   -> sets xpid and exports DISPLAY and the driver choice
start_software_gl() {
  local ww wh
  read -r ww wh <<<"${1/x/ }"
  # The server picks a free display and writes its number once it listens. Its
  # screen has room around the window: a window that does not fit the screen
  # with a title bar opens smaller.
  Xvfb -displayfd 3 -screen 0 "$((ww + 64))x$((wh + 64))x24" -nolisten tcp 3>"$2/display" >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 100); do [[ -s "$2/display" ]] && break; sleep 0.1; done
  [[ -s "$2/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -1 "$2/display")" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
  export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
  if [[ "${3:-}" == opengl ]]; then export SDL_RENDER_DRIVER=opengl; else unset SDL_RENDER_DRIVER; fi
}
