#!/usr/bin/env bash
# Start-up of the player against a bare SDL2 program (build/lorekit_bare_sdl_window) that
# opens a window and presents one picture: time from start to the first presented frame and
# out (hyperfine), and peak memory (/usr/bin/time -v). On SDL's dummy video always, and on
# X11 too when xvfb-run is there.
#
#   bash bench/startup.sh [BUILD_DIR] [STORY]
set -euo pipefail

VIDEO=dummy
if [[ ${1:-} == --x11 ]]; then  # run again by this script under xvfb-run
  VIDEO=x11
  shift
fi
readonly VIDEO
readonly BUILD_DIR=${1:-build}
readonly STORY=${2:-stories/sample}
readonly PLAYER="$BUILD_DIR/lorekit play $STORY --frames 1"
readonly BARE="$BUILD_DIR/lorekit_bare_sdl_window"

for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "startup.sh: $tool is missing (make deps)" >&2; exit 1; }
done
for program in "$BUILD_DIR/lorekit" "$BARE"; do
  [[ -x $program ]] || { echo "startup.sh: $program was not built (make build)" >&2; exit 1; }
done

peak_kb() {
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F': ' '/Maximum resident set size/ {print $2}'
}

measure() {
  local video=$1
  shift
  echo "== $video video"
  hyperfine --warmup 3 --runs 30 -N --export-json "/tmp/lorekit-startup-$video.json" \
    -n bare "$* $BARE" -n lorekit "$* $PLAYER" 2>&1 | grep -v '^\s*$' || true
  python3 - "/tmp/lorekit-startup-$video.json" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
print(f"startup_ratio={runs['lorekit']['median'] / runs['bare']['median']:.2f} (median over median)")
PY
  local bare lorekit
  bare=$(env "$@" bash -c "$(declare -f peak_kb); peak_kb $BARE")
  lorekit=$(env "$@" bash -c "$(declare -f peak_kb); peak_kb $PLAYER")
  echo "peak_rss_kb: bare=$bare lorekit=$lorekit extra_mb=$(( (lorekit - bare) / 1024 ))"
}

measure "$VIDEO" env SDL_VIDEODRIVER="$VIDEO" SDL_AUDIODRIVER=dummy
if [[ $VIDEO == dummy ]] && command -v xvfb-run >/dev/null; then
  # One X server for the whole measurement, so its start-up is not counted.
  xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --x11 "$BUILD_DIR" "$STORY"
fi
