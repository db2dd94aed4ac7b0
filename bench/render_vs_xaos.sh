#!/usr/bin/env bash
# The render's speed: a 3840x2160 picture of a view the saver saved, at the
# file's own limit, against XaoS rendering the same view, size and limit to
# one picture; then the scaling from one thread to every processor. Each
# figure is the best of RUNS runs (default 3), whole processes timed from
# start to written picture.
#
#   bench/render_vs_xaos.sh BUILD_DIR [THREADS]
#
# XaoS renders an image on one thread whatever its -threads says, so two
# ratios are given: per core (our one thread against its one) and per
# machine (our THREADS threads against its one). Ours counts every pixel;
# XaoS estimates most of them from the frame before, even in a still.
# Goals: per machine at most 0.5 of XaoS's time; all processors at least
# 0.8 x their count faster than one thread. XaoS missing: its part is
# skipped, said so.
set -euo pipefail
build=${1:?usage: render_vs_xaos.sh BUILD_DIR [THREADS]}
build=$(cd "$build" && pwd)
threads=${2:-$(nproc)}
runs=${RUNS:-3}
program=$build/quillfathom
size=3840x2160

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config/quillfathom" "$work/data" "$work/runtime" "$work/cwd"
chmod 700 "$work/runtime"
printf '[Options]\r\nSide=600\r\n' >"$work/config/quillfathom/QuilFath.ini"
cp "$build/Start.bmp" "$work/cwd/"
cd "$work/cwd"
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime

# Ten cycles in: a view of the edge of the set, its limit tuned up.
"$program" --headless --seed=12345 --input="wait:2990 key:F5 key:Escape"
file=$work/data/quillfathom/QFath01.TVR
value() { sed -n "s/^$1:= \\([^\\r]*\\).*/\\1/p" "$file"; }
lowx=$(value "Low X") highx=$(value "High X") lowy=$(value "Low Y") highy=$(value "High Y")
limit=$(value Iterations)
echo "view: X $lowx ... $highx, imaginary $lowy ... $highy, limit $limit"

# Arithmetic on decimal texts (awk's doubles are plenty for timings and for
# XaoS's centre and spans).
calc() { awk "BEGIN { printf \"%.20g\", $1 }"; }

# The best wall time of `runs` runs of the command, in seconds.
best() {
  local best_time=
  for ((i = 0; i < runs; ++i)); do
    local start end t
    start=$(date +%s.%N)
    "$@" >/dev/null 2>"$work/last.err"
    end=$(date +%s.%N)
    t=$(calc "$end - $start")
    if [[ -z $best_time ]] || (($(calc "$t < $best_time"))); then best_time=$t; fi
  done
  printf '%.3f' "$best_time"
}

ours=$(best "$program" --render="$file" --size=$size --threads="$threads" --out=ours.png)
echo "quillfathom, $size, $threads threads: $ours s"
echo "  its summary of the last run: $(tail -1 "$work/last.err")"

one=$(best "$program" --render="$file" --size=$size --threads=1 --out=one.png)
cmp -s ours.png one.png || echo "WARNING: one thread and $threads threads gave different pictures"
echo "quillfathom, $size, 1 thread: $one s"
echo "  its summary of the last run: $(tail -1 "$work/last.err")"
scaling=$(calc "$one / $ours")
echo "scaling 1 -> $threads threads: $(printf '%.2f' "$scaling") x" \
  "(goal >= $(printf '%.1f' "$(calc "0.8 * $threads")") x)"

if command -v xaos >/dev/null; then
  # XaoS takes the centre and the spans; its vertical coordinate grows
  # downwards, as the saver's own views do: the negated imaginary part.
  cx=$(calc "($lowx + $highx) / 2")
  cy=$(calc "-($lowy + $highy) / 2")
  w=$(calc "$highx - $lowx")
  h=$(calc "$highy - $lowy")
  cat >view.xaf <<XAF
(initstate)
(formula 'mandel)
(maxiter $limit)
(periodicity #f)
(view $cx $cy $w $h)
(usleep 1000000)
XAF
  theirs=$(QT_QPA_PLATFORM=offscreen best xaos -render view.xaf -size $size -basename xaos \
    -renderimage 256 -renderframerate 1 -threads 1)
  echo "xaos, $size, its one thread: $theirs s"
  echo "quillfathom / xaos per core (1 thread each): $(printf '%.3f' "$(calc "$one / $theirs")")"
  echo "quillfathom / xaos per machine ($threads threads against 1):" \
    "$(printf '%.3f' "$(calc "$ours / $theirs")") (goal <= 0.5)"
else
  echo "xaos is not installed: the comparison is skipped"
fi
