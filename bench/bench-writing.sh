#!/usr/bin/env bash
# The writing jobs of the command-line program and the engine's page work
# beside every peer that does the same work: split, merge, scrub-metadata,
# crop and bates against qpdf and mutool on R's 2,415-page reference manual
# and a book-sized manual; encryption against qpdf and mutool; page export
# and one-JPEG-per-page compression against Ghostscript and pdftoppm; a
# searchable PDF from a scanned file against ocrmypdf. Rows go into the one
# table (bench/compare.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/compare.sh"
bench_init "$1"

refman=/usr/share/R/doc/manual/refman.pdf
exts=/usr/share/R/doc/manual/R-exts.pdf
intro=/usr/share/R/doc/manual/R-intro.pdf
for f in "$refman" "$exts" "$intro"; do
  [ -f "$f" ] || { echo "missing $f (scripts/install-deps --bench installs r-doc-pdf)"; exit 1; }
done
w="$BENCH_WORK"
pages=$(qpdf --show-npages "$refman")

# Split and merge: outlines kept on both sides (qpdf drops them: its rows
# compare the page copying alone).
range="1-1000,2000-$pages"
compare split refman "'$TANUPDF' split '$refman' '$range' '$w/s1.pdf'" "qpdf --empty --pages" \
  "qpdf --empty --pages '$refman' '$range' -- '$w/s2.pdf'"
compare split refman "'$TANUPDF' split '$refman' '$range' '$w/s1.pdf'" "qpdf in --pages" \
  "qpdf '$refman' --pages '$refman' '$range' -- '$w/s2.pdf'"
compare split refman "'$TANUPDF' split '$refman' '$range' '$w/s1.pdf'" "mutool merge" \
  "mutool merge -o '$w/s3.pdf' '$refman' '$range'"
compare merge refman+exts "'$TANUPDF' merge '$w/m1.pdf' '$refman' '$exts'" "qpdf --empty --pages" \
  "qpdf --empty --pages '$refman' '$exts' -- '$w/m2.pdf'"
compare merge refman+exts "'$TANUPDF' merge '$w/m1.pdf' '$refman' '$exts'" "mutool merge" \
  "mutool merge -o '$w/m3.pdf' '$refman' '$exts'"

# One stamp page laid over every page: what Bates numbering does, without
# the numbers.
qpdf --empty --pages "$intro" 1 -- "$w/stamp.pdf"
for f in "$refman" "$exts"; do
  name=$(basename "$f" .pdf)
  compare scrub-metadata "$name" "'$TANUPDF' scrub-metadata '$f' '$w/c1.pdf'" "qpdf --empty --pages" \
    "qpdf --empty --pages '$f' -- '$w/c2.pdf'"
  compare crop "$name" "'$TANUPDF' crop '$f' '$w/c1.pdf' --top 5" "qpdf in out" "qpdf '$f' '$w/c2.pdf'"
  compare crop "$name" "'$TANUPDF' crop '$f' '$w/c1.pdf' --top 5" "mutool clean" "mutool clean '$f' '$w/c3.pdf'"
  compare bates "$name" "'$TANUPDF' bates '$f' '$w/b1.pdf'" "qpdf --overlay" \
    "qpdf '$f' --overlay '$w/stamp.pdf' --repeat=1 -- '$w/b2.pdf'"
  compare encrypt "$name" "'$ENGINE_BENCH' encrypt '$f' '$w/e1.pdf' secret" "qpdf --encrypt 256" \
    "qpdf --encrypt secret secret 256 -- '$f' '$w/e2.pdf'"
  compare encrypt "$name" "'$ENGINE_BENCH' encrypt '$f' '$w/e1.pdf' secret" "mutool clean -E aes-256" \
    "mutool clean -E aes-256 -U secret -O secret '$f' '$w/e3.pdf'"
done

# Page pictures and one JPEG a page, 150 dpi, on a 113-page manual.
fresh="rm -rf '$w/out'; mkdir -p '$w/out'"
compare --prepare "$fresh" "export JPEG 150 dpi" R-intro "'$ENGINE_BENCH' export '$intro' '$w/out' jpeg 150" \
  "gs -sDEVICE=jpeg" "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=jpeg -r150 -dJPEGQ=88 -o '$w/out/p-%03d.jpg' '$intro'"
compare --prepare "$fresh" "export JPEG 150 dpi" R-intro "'$ENGINE_BENCH' export '$intro' '$w/out' jpeg 150" \
  "pdftoppm -jpeg" "pdftoppm -jpeg -jpegopt quality=88 -r 150 '$intro' '$w/out/p'"
compare "compress ebook (150 dpi)" R-intro "'$ENGINE_BENCH' compress '$intro' '$w/k1.pdf' ebook" \
  "gs pdfimage24 JPEG" "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=pdfimage24 -r150 -sCompression=JPEG -dJPEGQ=76 -o '$w/k2.pdf' '$intro'"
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
