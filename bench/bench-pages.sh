#!/usr/bin/env bash
# Page operations side by side with the peer tools, on the same files in one
# run: merge and split against qpdf, text against pdftotext, page export at
# 150 dpi against pdftoppm and mutool. Wall time, best of a few runs, with
# the ratio tanupdf / peer (below 1: tanupdf is faster).
set -euo pipefail
build="$1"
tanupdf="$build/TanuPDF/bin/tanupdf"
engine="$build/bench/engine-bench"
work="$(mktemp -d "${TMPDIR:-/tmp}/tanupdf-bench-pages.XXXXXX")"
trap 'rm -rf "$work"' EXIT

best_of() { # runs command N times, prints the best wall time in seconds
  local n="$1"; shift
  local best=""
  for _ in $(seq "$n"); do
    local t0 t1 d
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    d=$(awk -v a="$t0" -v b="$t1" 'BEGIN{print b-a}')
    best=$(awk -v b="$best" -v d="$d" 'BEGIN{if(b==""||d<b)print d;else print b}')
  done
  echo "$best"
}
row() { # label ours peer-name peer
  printf '%-40s tanupdf %7.3fs  %-9s %7.3fs  ratio %5s\n' "$1" "$2" "$3" "$4" \
    "$(awk -v a="$2" -v b="$4" 'BEGIN{printf "%.2f", (b>0)?a/b:0}')"
}

manuals=/usr/share/R/doc/manual
refman="$manuals/refman.pdf"
for f in "$refman" "$manuals/R-exts.pdf" "$manuals/R-intro.pdf"; do
  [ -f "$f" ] || { echo "missing $f (scripts/install-deps --bench installs r-doc-pdf)"; exit 1; }
done
pages=$(qpdf --show-npages "$refman")
# A generated long file: the first 100 pages of the manual five times over.
qpdf --empty --pages "$refman" 1-100 "$refman" 1-100 "$refman" 1-100 "$refman" 1-100 "$refman" 1-100 -- "$work/gen500.pdf"
qpdf --empty --pages "$refman" 1-40 -- "$work/forty.pdf"
echo "inputs: refman.pdf ($pages pages), gen500.pdf (500 pages), forty.pdf (40 pages)"

ours=$(best_of 3 "$tanupdf" merge "$work/m1.pdf" "$refman" "$manuals/R-exts.pdf" "$manuals/R-intro.pdf")
peer=$(best_of 3 qpdf --empty --pages "$refman" "$manuals/R-exts.pdf" "$manuals/R-intro.pdf" -- "$work/m2.pdf")
row "merge refman + R-exts + R-intro" "$ours" qpdf "$peer"
ours=$(best_of 3 "$tanupdf" merge "$work/m1.pdf" "$work/gen500.pdf" "$work/gen500.pdf")
peer=$(best_of 3 qpdf --empty --pages "$work/gen500.pdf" "$work/gen500.pdf" -- "$work/m2.pdf")
row "merge gen500 twice" "$ours" qpdf "$peer"

ours=$(best_of 3 "$tanupdf" split "$refman" "1-1000, 2000-$pages" "$work/s1.pdf")
peer=$(best_of 3 qpdf "$refman" --pages "$refman" "1-1000,2000-$pages" -- "$work/s2.pdf")
row "split refman 1-1000, 2000-end" "$ours" qpdf "$peer"
ours=$(best_of 3 "$tanupdf" split "$work/gen500.pdf" "1-50" "$work/s1.pdf")
peer=$(best_of 3 qpdf "$work/gen500.pdf" --pages "$work/gen500.pdf" 1-50 -- "$work/s2.pdf")
row "split gen500 1-50" "$ours" qpdf "$peer"

ours=$(best_of 1 "$tanupdf" text "$refman")
peer=$(best_of 1 pdftotext "$refman" "$work/refman.txt")
row "text refman" "$ours" pdftotext "$peer"
ours=$(best_of 3 "$tanupdf" text "$work/gen500.pdf")
peer=$(best_of 3 pdftotext "$work/gen500.pdf" "$work/gen500.txt")
row "text gen500" "$ours" pdftotext "$peer"

fresh() { rm -rf "$work/out"; mkdir -p "$work/out"; }
png_ours() { fresh; "$engine" export "$work/forty.pdf" "$work/out" png 150; }
png_poppler() { fresh; pdftoppm -png -r 150 "$work/forty.pdf" "$work/out/p"; }
jpeg_ours() { fresh; "$engine" export "$work/forty.pdf" "$work/out" jpeg 150; }
jpeg_poppler() { fresh; pdftoppm -jpeg -jpegopt quality=88 -r 150 "$work/forty.pdf" "$work/out/p"; }
png_mupdf() { fresh; mutool draw -q -r 150 -o "$work/out/p-%d.png" "$work/forty.pdf"; }
ours=$(best_of 2 png_ours)
row "exportPages 40 pages PNG 150 dpi" "$ours" pdftoppm "$(best_of 2 png_poppler)"
row "exportPages 40 pages PNG 150 dpi" "$ours" mutool "$(best_of 2 png_mupdf)"
row "exportPages 40 pages JPEG 150 dpi" "$(best_of 2 jpeg_ours)" pdftoppm "$(best_of 2 jpeg_poppler)"
