#!/usr/bin/env bash
# Searchable PDF from a scanned file: TanuPDF's builder against
# `ocrmypdf --force-ocr -l eng+tur`, pages per minute, one run each; then
# recognition in parallel threads against one thread.
# Usage: bench-ocr.sh <build folder>
set -euo pipefail
build_dir="$(cd "${1:-build}" && pwd)"
ours="$build_dir/bench/ocr-bench"
[ -x "$ours" ] || { echo "bench-ocr: $ours is missing (build first)"; exit 1; }
# Tesseract's OpenMP threads, for ocrmypdf's tesseract and for ours.
export OMP_THREAD_LIMIT=1

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The scanned file: eight pages of a text manual rendered to 200-dpi grey
# pictures and wrapped into a PDF of images only.
source_pdf=/usr/share/doc/r-doc-pdf/manual/R-intro.pdf
if [ ! -r "$source_pdf" ]; then
  echo "bench-ocr: $source_pdf is missing (scripts/install-deps --bench)"; exit 1
fi
pdftoppm -r 200 -gray -jpeg -f 10 -l 17 "$source_pdf" "$work/scan"
img2pdf "$work"/scan-*.jpg -o "$work/scanned.pdf"
pages=$(pdfinfo "$work/scanned.pdf" | awk '/^Pages:/ {print $2}')
echo "input: $pages scanned pages (200 dpi, grey), from $(basename "$source_pdf")"

per_minute() { awk -v p="$1" -v s="$2" 'BEGIN { printf "%.1f", (s > 0 ? p * 60 / s : 0) }'; }
seconds_of() { # command... -> wall seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
}
found() { pdftotext "$1" - 2>/dev/null | grep -c -i -E "$2" || true; }

s=$(seconds_of "$ours" build "$work/scanned.pdf" "$work/ours.pdf" 200)
printf "%-44s %6s s  %6s pages/min  %s lines with 'the'\n" "TanuPDF searchable builder (200 dpi, 1 thread)" \
  "$s" "$(per_minute "$pages" "$s")" "$(found "$work/ours.pdf" '\bthe\b')"

if command -v ocrmypdf >/dev/null; then
  s=$(seconds_of ocrmypdf --force-ocr -l eng+tur "$work/scanned.pdf" "$work/peer.pdf")
  printf "%-44s %6s s  %6s pages/min  %s lines with 'the'\n" "ocrmypdf --force-ocr -l eng+tur (all cores)" \
    "$s" "$(per_minute "$pages" "$s")" "$(found "$work/peer.pdf" '\bthe\b')"
  s=$(seconds_of ocrmypdf --force-ocr -l eng+tur --jobs 1 "$work/scanned.pdf" "$work/peer1.pdf")
  printf "%-44s %6s s  %6s pages/min  %s lines with 'the'\n" "ocrmypdf --force-ocr -l eng+tur --jobs 1" \
    "$s" "$(per_minute "$pages" "$s")" "$(found "$work/peer1.pdf" '\bthe\b')"
  printf "output sizes: ours %s bytes, ocrmypdf %s bytes\n" "$(stat -c %s "$work/ours.pdf")" \
    "$(stat -c %s "$work/peer.pdf")"
else
  echo "ocrmypdf is not installed (scripts/install-deps --bench): peer run skipped"
fi

echo "-- recognition in threads, one recognizer each"
"$ours" threads 4 8
