#!/usr/bin/env bash
# The writing jobs of the command-line program and the engine's page work
# beside every peer that does the same work: split, merge, scrub-metadata,
# crop and bates against qpdf and mutool on R's 2,415-page reference manual
# and a book-sized manual; encryption against qpdf and mutool (the page work
# on every core is in bench-pagework.sh). Rows go into the one table
# (bench/compare.sh).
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
