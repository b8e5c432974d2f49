#!/usr/bin/env bash
# The engine's page work on every core beside the peers that do the same
# work, on a 113-page manual: page pictures against Ghostscript, mutool draw
# and pdftoppm; one-JPEG-per-page compression against Ghostscript;
# redaction against mupdf's redaction annotations and Ghostscript's picture
# of every page; a searchable PDF from a scanned file against ocrmypdf. The
# tree columns count every process (our forked workers, ocrmypdf's
# tesseract processes). Rows go into the one table (bench/compare.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/compare.sh"
bench_init "$1"

intro=/usr/share/R/doc/manual/R-intro.pdf
[ -f "$intro" ] || { echo "missing $intro (scripts/install-deps --bench installs r-doc-pdf)"; exit 1; }
w="$BENCH_WORK"

# Page pictures and one JPEG a page, 150 dpi, on a 113-page manual.
fresh="rm -rf '$w/out'; mkdir -p '$w/out'"
compare --prepare "$fresh" "export JPEG 150 dpi" R-intro "'$ENGINE_BENCH' export '$intro' '$w/out' jpeg 150" \
  "gs -sDEVICE=jpeg" "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=jpeg -r150 -dJPEGQ=88 -o '$w/out/p-%03d.jpg' '$intro'"
compare --prepare "$fresh" "export JPEG 150 dpi" R-intro "'$ENGINE_BENCH' export '$intro' '$w/out' jpeg 150" \
  "pdftoppm -jpeg" "pdftoppm -jpeg -jpegopt quality=88 -r 150 '$intro' '$w/out/p'"
compare --prepare "$fresh" "export PNG 150 dpi" R-intro "'$ENGINE_BENCH' export '$intro' '$w/out' png 150" \
  "mutool draw" "mutool draw -q -r 150 -o '$w/out/p-%d.png' '$intro'"
compare --prepare "$fresh" "export PNG 150 dpi" R-intro "'$ENGINE_BENCH' export '$intro' '$w/out' png 150" \
  "pdftoppm -png" "pdftoppm -png -r 150 '$intro' '$w/out/p'"
compare "compress ebook (150 dpi)" R-intro "'$ENGINE_BENCH' compress '$intro' '$w/k1.pdf' ebook" \
  "gs pdfimage24 JPEG" "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pdfimage24 -r150 -sCompression=JPEG -dJPEGQ=76 -o '$w/k2.pdf' '$intro'"
compare "compress print (300 dpi)" R-intro "'$ENGINE_BENCH' compress '$intro' '$w/k1.pdf' print" \
  "gs pdfimage24 JPEG 300 dpi" "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pdfimage24 -r300 -sCompression=JPEG -dJPEGQ=88 -o '$w/k2.pdf' '$intro'"

# Redaction of a box on every page: mupdf's redaction annotations (removes what
# lies under each box, keeps the page's vectors) and Ghostscript's picture of
# every page in a PDF (the same rasterising work, without boxes) at the same
# 200 dpi.
compare "redact every page" R-intro "'$ENGINE_BENCH' redact '$intro' '$w/r1.pdf'" \
  "mutool run redact.js" "mutool run '$here/tools/redact.js' '$intro' '$w/r2.pdf'"
compare "redact every page" R-intro "'$ENGINE_BENCH' redact '$intro' '$w/r1.pdf'" \
  "gs pdfimage24 JPEG 200 dpi" "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pdfimage24 -r200 -sCompression=JPEG -dJPEGQ=90 -o '$w/r3.pdf' '$intro'"

# A scanned document: 16 pages of a manual as 200-dpi grey pictures.
if command -v ocrmypdf >/dev/null && [ -x "$(dirname "$ENGINE_BENCH")/ocr-bench" ]; then
  pdftoppm -r 200 -gray -jpeg -f 10 -l 25 "$intro" "$w/scan"
  img2pdf "$w"/scan-*.jpg -o "$w/scanned.pdf"
  compare --runs 2 OCR scanned-16 "'$(dirname "$ENGINE_BENCH")/ocr-bench' build '$w/scanned.pdf' '$w/o1.pdf' 200" \
    "ocrmypdf --output-type pdf" "ocrmypdf -q --force-ocr --output-type pdf -l eng+tur '$w/scanned.pdf' '$w/o2.pdf'"
fi
