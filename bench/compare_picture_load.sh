#!/usr/bin/env bash
# Times the two longest picture waits against the tools users know, alternately in one run:
# - "Bild laden" of a 12000 x 12000 JPEG as the main window does it, from the command to the
#   shown preview (bench_picture_load's BM_TakeOverJpeg12000), against libjpeg-turbo's
#   "djpeg" decoding the same file (to /dev/null, with its default and its float DCT, the one
#   Fraxilon uses);
# - the decode of an 8000 x 6000 24-bit bitmap file (BM_DecodeBmp24Bit8000x6000) against
#   Pillow's Image.open(...).load() of the same file, timed inside Python (its start and the
#   import not counted).
# Each round runs the reference, then ours, each in a fresh process; the ratio is ours over
# the reference's time in the same round. The pictures are made with Pillow: photograph-like
# content (a fractal with fine noise), JPEG at quality 90.
#
# Needs djpeg (Debian: libjpeg-turbo-progs) and Python 3 with Pillow (Debian: python3-pil).
# Usage: bench/compare_picture_load.sh [BUILD_DIR] [ROUNDS]   (defaults: build, 5)
# The pictures (175 MB) go to a temporary folder under ${TMPDIR:-/tmp}, removed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-5}
bench="$build/bench/bench_picture_load"
[ -x "$bench" ] || { echo "missing $bench: build the benchmarks first" >&2; exit 1; }
command -v djpeg >/dev/null || { echo "djpeg is not installed (libjpeg-turbo-progs): comparison skipped."; exit 0; }
python=""
for candidate in python3 /usr/bin/python3; do
  if "$candidate" -c 'import PIL' 2>/dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || { echo "Pillow is not installed (python3-pil): comparison skipped."; exit 0; }

work=$(mktemp -d "${TMPDIR:-/tmp}/fraxilon-picture-load.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$python" - "$work" <<'EOF'
import sys
from PIL import Image
def photo(w, h):
    base = Image.effect_mandelbrot((w // 8, h // 8), (-2.2, -1.4, 0.9, 1.4), 200).convert("L")
    noise = Image.effect_noise((w, h), 24)
    r = base.resize((w, h), Image.BICUBIC)
    g = base.transpose(Image.FLIP_LEFT_RIGHT).resize((w, h), Image.BICUBIC)
    b = Image.linear_gradient("L").resize((w, h), Image.BICUBIC)
    return Image.merge("RGB", (Image.blend(r, noise, 0.25), Image.blend(g, noise, 0.15), Image.blend(b, noise, 0.2)))
photo(12000, 12000).save(sys.argv[1] + "/gross.jpg", quality=90)
photo(8000, 6000).save(sys.argv[1] + "/gross.bmp")
EOF

ms_of() {  # wall time of a command in milliseconds
  local t0 t1
  t0=$(date +%s%N)
  "$@" >/dev/null
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 ))
}
ours() {  # one timed iteration of a benchmark: "milliseconds copies_held copies_peak"
  FRAXILON_BENCH_JPEG="$work/gross.jpg" FRAXILON_BENCH_BMP="$work/gross.bmp" "$bench" \
      --benchmark_filter="^$1(/real_time)?\$" --benchmark_min_time=0 --benchmark_format=json 2>/dev/null |
    "$python" -c 'import json, sys
b = json.load(sys.stdin)["benchmarks"][0]
print("%.0f %.2f %.2f" % (b["real_time"], b.get("copies_held", 0), b.get("copies_peak", 0)))'
}
pillow_ms() {
  "$python" - "$work/gross.bmp" <<'EOF'
import sys, time
from PIL import Image
t0 = time.perf_counter()
im = Image.open(sys.argv[1]); im.load()
print(round((time.perf_counter() - t0) * 1000))
EOF
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "$(uptime)"
printf '%-5s | %8s %8s %10s %6s %6s %6s | %8s %8s %6s\n' round "djpeg" "-dct flt" "Bild laden" ratio held peak Pillow "BMP ours" ratio
jpeg_ratios=() bmp_ratios=()
for ((r = 1; r <= rounds; ++r)); do
  dj=$(ms_of djpeg "$work/gross.jpg")
  djf=$(ms_of djpeg -dct float "$work/gross.jpg")
  read -r take held peak < <(ours BM_TakeOverJpeg12000)
  pil=$(pillow_ms)
  read -r bmp _ _ < <(ours BM_DecodeBmp24Bit8000x6000)
  jr=$(ratio "$take" "$dj") br=$(ratio "$bmp" "$pil")
  jpeg_ratios+=("$jr") bmp_ratios+=("$br")
  printf '%-5s | %8s %8s %10s %6s %6s %6s | %8s %8s %6s\n' "$r" "$dj" "$djf" "$take" "$jr" "$held" "$peak" "$pil" "$bmp" "$br"
done
range() { printf '%s\n' "$@" | sort -g | sed -n '1p;$p' | paste -sd' ' | awk '{ print $1 " to " $2 }'; }
echo "times in ms; held/peak: copies of the picture held after the take-over / at most meanwhile"
echo "Bild laden / djpeg (default DCT): $(range "${jpeg_ratios[@]}")"
echo "BMP decode / Pillow:              $(range "${bmp_ratios[@]}")"
