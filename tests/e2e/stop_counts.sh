#!/usr/bin/env bash
# SIGTERM and SIGINT end a count that would run for hours: renders whose
# rows are long (a deep view at the limit 2147483647 that never escapes; the
# whole set at that limit, 3840x2160) and a --view first image whose
# reference orbit alone takes minutes. Each ends with status 0 soon after
# the signal, leaving no picture and no temporary file.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
e2e_setup
install_start_picture

# A deep parameter file at side 600: NAME CENTRE_X SPAN LOW_X HIGH_X.
write_deep_file() {
  printf '%s\r\n' 'Tessavire File 1.0' '' 'Name:= Fractal' 'Fractal:= Mandelbrot' \
    "Low X:= $4" "High X:= $5" "Low Y:= $6" "High Y:= $7" \
    "Width:= $8" "Height:= $9" 'Iterations:= 2147483647' 'Coloringmethod:= Periods' \
    'Palette:= Normal' 'BandWidth:= 2' "Centre X:= $2" 'Centre Y:= 0' \
    "Span X:= $3" "Span Y:= ${10}" >"$1"
}
# Inside the period-3 component: no pixel escapes.
airship=-1.75487766624669276004950889635852
write_deep_file airship.TVR $airship 1.00000000000000000000e-20 \
  -1.754877666246692760 -1.754877666246692760 0.000000000000000000 0.000000000000000000 \
  600 600 1.00000000000000000000e-20
write_deep_file whole.TVR -0.5 7.11111111111111111111e0 \
  -4.055555555555555556 3.055555555555555556 -2.000000000000000000 2.000000000000000000 \
  3840 2160 4.00000000000000000000e0
# A view so fine that its orbit needs some 13000 bits.
write_deep_file orbit.TVR $airship 1.00000000000000000000e-4000 \
  -1.754877666246692760 -1.754877666246692760 0.000000000000000000 0.000000000000000000 \
  600 600 1.00000000000000000000e-4000

# Clock ticks of processor time PID has used.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Starts the program with ARGS, waits until it has counted for a second
# of processor time and sends SIGNAL; STOP_SECONDS is how long it took to
# end after that. A count that would go on for hours fails at 20 s.
stop_while_counting() {
  local signal=$1
  shift
  RUN_OUT=$E2E_HOME/run.out
  RUN_ERR=$E2E_HOME/run.err
  "$QUILL_BIN" "$@" >"$RUN_OUT" 2>"$RUN_ERR" &
  local pid=$! i hz
  hz=$(getconf CLK_TCK)
  for ((i = 0; i < 600; i++)); do
    (($(cpu_ticks "$pid") >= hz)) && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill_own "$signal" "$pid"
  local start=$EPOCHREALTIME
  for ((i = 0; i < 400; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  STOP_SECONDS=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
  if kill -0 "$pid" 2>/dev/null; then
    kill_own KILL "$pid"
    wait "$pid" 2>/dev/null || true
    rm -f .*.png.??????
    fail "SIG$signal into $*: still counting ${STOP_SECONDS} s later"
  fi
  RUN_STATUS=0
  wait "$pid" || RUN_STATUS=$?
}

for file in airship whole; do
  for signal in TERM INT; do
    stop_while_counting "$signal" --render=$file.TVR --threads=4
    expect_status 0 "the render of $file.TVR stopped by SIG$signal"
    grep -q "stopped; no picture written" "$RUN_ERR" || fail "SIG$signal: the stop is not told"
    [[ -z $(left_behind) ]] || fail "SIG$signal left files behind: $(left_behind)"
    echo "render of $file.TVR: SIG$signal ended it in $STOP_SECONDS s"
  done
done

for signal in TERM INT; do
  stop_while_counting "$signal" --headless --side=600 --view=orbit.TVR
  expect_status 0 "the --view first image stopped by SIG$signal"
  [[ ! -s $RUN_ERR ]] || fail "the stopped first image said something"
  echo "--view first image: SIG$signal ended it in $STOP_SECONDS s"
done
echo "stops: ok"
