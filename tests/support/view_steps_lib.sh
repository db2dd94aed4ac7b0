# Shared by the scripts that measure the zoom's pace from two saved views:
# how many steps a view saved by a display run is, found from headless runs
# of the same start, as the zoom is the same step for step. Source it and
# define, before calling steps_of:
#
#   view_of FILE     the lines of a parameter file that place its view
#   size_of          from those lines on stdin, one number that only
#                    shrinks (or stays) as the zoom steps on
#   view_after N     the view_of lines of what a headless run saves after
#                    N steps
#
#   steps_of FILE [MOST]  prints the steps FILE is (at most MOST, 4000 when
#                         not given): from the fewest whose headless view is
#                         as small or smaller (two steps in a row may move
#                         different edges by the same), the first that is
#                         the same view; fails when none is

steps_of() {
  local file=$1 want low=0 high=${2:-4000} middle next
  want=$(view_of "$file" | size_of)
  while ((low < high)); do
    middle=$(((low + high) / 2))
    if awk -v a="$(view_after $middle | size_of)" -v b="$want" 'BEGIN { exit !(a <= b) }'; then
      high=$middle
    else
      low=$((middle + 1))
    fi
  done
  for ((next = low; next < low + 4; next++)); do
    [[ $(view_after $next) == "$(view_of "$file")" ]] && { echo "$next"; return; }
  done
  echo "no headless run saves the view of $file: $(view_of "$file" | tr '\n' ' ')" >&2
  return 1
}
