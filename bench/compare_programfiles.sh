#!/usr/bin/env bash
# Loading and saving a program of 36 million lines (about 900 MB), with the progress the window
# gives them, against the tools a user knows, alternately in one run: each round times our load
# (bench_programfiles' BM_LoadProgram, the mean of 3 loads after one untimed) and then `wc -l` on
# the same file (the mean of 3 after one untimed), and our save (BM_SaveProgram: temporary file,
# fsync, rename; the mean of 3) and then `dd bs=4M conv=fsync` of the same file followed by `mv`
# over an existing file (the mean of 3).
# Prints every round with its ratios, the range of the ratios and the peak memory of the load.
#
# Usage: bench/compare_programfiles.sh [BUILD_DIR] [ROUNDS]   (defaults: build, 5)
# The files go to $WORK (default: a new folder under /tmp) and are removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-5}
bench="$build/bench/bench_programfiles"
[ -x "$bench" ] || { echo "missing $bench: build the benchmarks first" >&2; exit 1; }

work=${WORK:-$(mktemp -d)}
mkdir -p "$work"
cleanup() { rm -f "$work/bench_program.cnc" "$work/reference.cnc" "$work/reference.tmp"; }
trap cleanup EXIT
cd "$work"

# One benchmark's column from --benchmark_format=csv output.
column() {
  awk -F, -v want="$1" 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == want) c = i; next }
                        c { print $c; exit }'
}

# Mean wall time of a command in milliseconds over 3 runs, after one untimed run.
mean_ms() {
  "$@" >/dev/null
  local total=0
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null
    t1=$(date +%s%N)
    total=$(( total + (t1 - t0) / 1000 ))
  done
  echo $(( total / 3000 ))
}

copy_with_dd() { dd if=bench_program.cnc of=reference.tmp bs=4M conv=fsync status=none && mv reference.tmp reference.cnc; }

echo "Writing the program file ..."
"$bench" --benchmark_filter='BM_SaveProgram/' >/dev/null
cp bench_program.cnc reference.cnc
printf 'file: %s lines, %s bytes\n\n' "$(wc -l <bench_program.cnc)" "$(stat -c %s bench_program.cnc)"

printf '%-6s %10s %10s %7s   %10s %10s %7s   %9s\n' round "load ms" "wc -l ms" ratio "save ms" "dd+mv ms" ratio "peak MiB"
load_ratios=() save_ratios=()
for round in $(seq 1 "$rounds"); do
  csv=$("$bench" --benchmark_filter='BM_LoadProgram/' --benchmark_format=csv 2>/dev/null)
  load=$(column real_time <<<"$csv")
  peak=$(column '"peak_rss_MiB"' <<<"$csv")
  [ -n "$peak" ] || peak=$(column peak_rss_MiB <<<"$csv")
  wc_ms=$(mean_ms wc -l bench_program.cnc)
  csv=$("$bench" --benchmark_filter='BM_SaveProgram/' --benchmark_format=csv 2>/dev/null)
  save=$(column real_time <<<"$csv")
  dd_ms=$(mean_ms copy_with_dd)
  load_ratio=$(awk -v a="$load" -v b="$wc_ms" 'BEGIN { printf "%.2f", a / b }')
  save_ratio=$(awk -v a="$save" -v b="$dd_ms" 'BEGIN { printf "%.2f", a / b }')
  load_ratios+=("$load_ratio")
  save_ratios+=("$save_ratio")
  printf '%-6s %10.0f %10s %7s   %10.0f %10s %7s   %9.0f\n' "$round" "$load" "$wc_ms" "$load_ratio" \
    "$save" "$dd_ms" "$save_ratio" "$peak"
done

range() { printf '%s\n' "$@" | sort -g | sed -n '1p;$p' | paste -sd '-' | sed 's/-/ to /'; }
echo
echo "load / wc -l:   $(range "${load_ratios[@]}")"
echo "save / dd + mv: $(range "${save_ratios[@]}")"
