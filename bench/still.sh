#!/usr/bin/env bash
# What a still page, a long book and a page turn cost the player in a window (X11 under
# xvfb-run, software GL), each against its floor in the same run:
#   1. CPU seconds per 20 s of a page where nothing moves, against a bare SDL2 program that
#      draws only when exposed (build/lorekit_expose_only_window) and against the player on a
#      page that only waits (no picture); goal <= 0.5 s and <= 2x the waiting page
#   2. peak memory of a generated 30-page book of distinct full-page pictures against a
#      3-page one; goal <= +10 MB
#   3. the longest time between shown frames around each page change against the median
#      time between shown frames (--stats), on pages where a ball moves in every frame; goal
#      <= 1.2x. Beside it, the same measure over as many frames away from page changes, as the
#      run's own noise. Again with the player on one core throttled to a quarter of it (a cpu
#      cgroup with a quota), when the machine lets this script make one.
# CPU seconds per 20 s are taken as the difference between a 25 s and a 5 s run, so start-up
# is not counted.
#
#   bash bench/still.sh [BUILD_DIR]
set -euo pipefail

readonly BUILD_DIR=${1:-build}
readonly PLAYER="$BUILD_DIR/lorekit"
readonly BARE="$BUILD_DIR/lorekit_expose_only_window"
readonly HERE=$(cd "$(dirname "$0")" && pwd)

if [[ -z ${LOREKIT_STILL_IN_X:-} ]]; then
  command -v xvfb-run >/dev/null || { echo "still.sh: xvfb-run is missing (make deps)" >&2; exit 1; }
  for program in "$PLAYER" "$BARE"; do
    [[ -x $program ]] || { echo "still.sh: $program was not built (make build)" >&2; exit 1; }
  done
  # One X server for the whole measurement.
  LOREKIT_STILL_IN_X=1 exec xvfb-run -a -s "-screen 0 1600x1200x24" bash "$0" "$@"
fi

export SDL_AUDIODRIVER=dummy
WORK=$(mktemp -d /tmp/lorekit-still.XXXXXX)
CGROUP=""
cleanup() {
  if [[ -n $CGROUP ]]; then rmdir "$CGROUP" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

book() { python3 "$HERE/still/make_book.py" "$WORK/$1" "${@:2}"; }
book still 1 --wait-forever
book waiting 1 --wait-forever --no-picture
book pages3 3 --seconds 0.5
book pages30 30 --seconds 0.5
book moving 8 --seconds 1 --moving

# user+system CPU seconds of a command.
cpu_seconds() {
  /usr/bin/time -f "%U %S" -o "$WORK/time" "$@" >/dev/null 2>&1
  awk '{printf "%.3f", $1 + $2}' "$WORK/time"
}
peak_mb() {
  /usr/bin/time -f "%M" -o "$WORK/time" "$@" >/dev/null 2>&1
  awk '{printf "%.1f", $1 / 1024}' "$WORK/time"
}
per20() { awk -v long="$1" -v short="$2" 'BEGIN {printf "%.3f", long - short}'; }

echo "== 1. CPU seconds per 20 s of a still page (25 s run minus 5 s run)"
bare=$(per20 "$(cpu_seconds "$BARE" 25)" "$(cpu_seconds "$BARE" 5)")
waiting=$(per20 "$(cpu_seconds "$PLAYER" play "$WORK/waiting" --seconds 25)" \
  "$(cpu_seconds "$PLAYER" play "$WORK/waiting" --seconds 5)")
still=$(per20 "$(cpu_seconds "$PLAYER" play "$WORK/still" --seconds 25)" \
  "$(cpu_seconds "$PLAYER" play "$WORK/still" --seconds 5)")
echo "expose-only program: $bare s; player, page that only waits: $waiting s; player, still page with a full-page picture: $still s"
awk -v s="$still" -v w="$waiting" 'BEGIN {
  printf "still_page_cpu_per_20s=%.3f s (goal <= 0.5: %s); still/waiting=%.2fx (goal <= 2: %s)\n",
    s, (s <= 0.5 ? "met" : "NOT met"), (w > 0 ? s / w : 0), (s <= 2 * w ? "met" : "NOT met") }'

echo "== 2. peak memory of a generated book (0.5 s a page, every page played)"
three=$(peak_mb "$PLAYER" play "$WORK/pages3" --seconds 2)
thirty=$(peak_mb "$PLAYER" play "$WORK/pages30" --seconds 16)
awk -v a="$three" -v b="$thirty" 'BEGIN {
  printf "peak_rss: 3 pages %.1f MB, 30 pages %.1f MB, extra %+.1f MB (goal <= +10: %s)\n",
    a, b, b - a, (b - a <= 10 ? "met" : "NOT met") }'

gaps() {
  "$@" "$PLAYER" play "$WORK/moving" --seconds 8.5 --stats 2>&1 >/dev/null | grep "stats:" |
    sed 's/^lorekit: //'
}
echo "== 3. time between shown frames around page changes (8 pages of 1 s, a ball moving)"
gaps env
if CGROUP=/sys/fs/cgroup/cpu/lorekit-still-bench-$$ && mkdir "$CGROUP" 2>/dev/null &&
  echo 10000 >"$CGROUP/cpu.cfs_period_us" && echo 2500 >"$CGROUP/cpu.cfs_quota_us"; then
  echo "-- the player on one core (cpu 1), throttled to a quarter of it (2.5 ms of every 10 ms)"
  gaps bash -c 'echo $$ > "$0/cgroup.procs" && exec taskset -c 1 "$@"' "$CGROUP"
else
  CGROUP=""
  echo "-- no cpu cgroup can be made here: the player is not run throttled"
fi
