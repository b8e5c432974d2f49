#!/usr/bin/env bash
# The reading jobs of the command-line program beside every peer that does
# the same work, on R's 2,415-page reference manual and two book-sized
# manuals: whole-document text, first-page text, information, outline and
# annotation notes. Rows go into the one table (bench/compare.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/compare.sh"
bench_init "$1"

refman=/usr/share/R/doc/manual/refman.pdf
exts=/usr/share/R/doc/manual/R-exts.pdf
gnuplot=/usr/share/doc/gnuplot/gnuplot.pdf
for f in "$refman" "$exts" "$gnuplot"; do
  [ -f "$f" ] || { echo "missing $f (scripts/install-deps --bench installs r-doc-pdf and gnuplot-doc)"; exit 1; }
done
notes_js="$here/tools/notes.js"
info_js="$here/tools/info.js"

# Start-up: the program printing its version, beside a peer doing the same.
compare start-up - "'$TANUPDF' version" "pdfinfo -v" "pdfinfo -v"

for f in "$refman" "$exts" "$gnuplot"; do
  name=$(basename "$f" .pdf)
  compare text "$name" "'$TANUPDF' text '$f'" "mutool draw -F txt" "mutool draw -q -F txt -o - '$f'"
  compare text "$name" "'$TANUPDF' text '$f'" "mutool convert -F text" "mutool convert -F text -o /dev/stdout '$f'"
  compare text "$name" "'$TANUPDF' text '$f'" "pdftotext" "pdftotext '$f' -"
  compare "text --pages 1" "$name" "'$TANUPDF' text '$f' --pages 1" "mutool draw -F txt 1" \
    "mutool draw -q -F txt -o - '$f' 1"
  compare "text --pages 1" "$name" "'$TANUPDF' text '$f' --pages 1" "pdftotext -f 1 -l 1" \
    "pdftotext -f 1 -l 1 '$f' -"
  # pdfinfo counts neither bookmarks nor notes, which need every page read;
  # info.js does the same work as info.
  compare info "$name" "'$TANUPDF' info '$f'" "mutool run info.js" "mutool run '$info_js' '$f'"
  compare info "$name" "'$TANUPDF' info '$f'" "pdfinfo" "pdfinfo '$f'"
  compare info "$name" "'$TANUPDF' info '$f'" "qpdf --show-npages" "qpdf --show-npages '$f'"
  compare bookmarks "$name" "'$TANUPDF' bookmarks '$f'" "mutool show outline" "mutool show '$f' outline"
  compare bookmarks "$name" "'$TANUPDF' bookmarks '$f'" "qpdf --json outlines" \
    "qpdf --json --json-key=outlines '$f'"
  compare notes "$name" "'$TANUPDF' notes '$f'" "mutool run notes.js" "mutool run '$notes_js' '$f'"
done

# The reference manual with its cross-reference data lost (its last
# startxref leading nowhere), read after a repair, beside mutool's repair.
# pdftotext and qpdf refuse it.
lost="$BENCH_WORK/refman-xref-lost.pdf"
at=$(grep -abo startxref "$refman" | tail -1 | cut -d: -f1)
head -c "$at" "$refman" >"$lost"
printf 'startxref\n12345\n%%%%EOF\n' >>"$lost"
compare text refman-xref-lost "'$TANUPDF' text '$lost'" "mutool draw -F txt" "mutool draw -q -F txt -o - '$lost'"
compare "text --pages 1" refman-xref-lost "'$TANUPDF' text '$lost' --pages 1" "mutool draw -F txt 1" \
  "mutool draw -q -F txt -o - '$lost' 1"
compare info refman-xref-lost "'$TANUPDF' info '$lost'" "mutool run info.js" "mutool run '$info_js' '$lost'"
