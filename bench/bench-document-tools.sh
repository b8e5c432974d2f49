#!/usr/bin/env bash
# Compression, metadata scrubbing, encryption and text diff side by side with
# the peer tools, on the same files in one run: wall time (best of a few runs)
# and output size, with the ratio tanupdf / peer.
set -euo pipefail
build="$1"
tanupdf="$build/TanuPDF/bin/tanupdf"
engine="$build/bench/engine-bench"
work="$(mktemp -d "${TMPDIR:-/tmp}/tanupdf-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Best wall time of N runs in seconds.
best_of() {
  local n="$1"; shift
  local best=""
  for _ in $(seq "$n"); do
    local t0 t1
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    best=$(awk -v b="$best" -v d="$(awk -v a="$t0" -v c="$t1" 'BEGIN{print c-a}')" 'BEGIN{if(b==""||d<b)print d;else print b}')
  done
  echo "$best"
}
size() { stat -c %s "$1"; }
row() { # label ours peer [our-size peer-size]
  local ratio
  ratio=$(awk -v a="$2" -v b="$3" 'BEGIN{printf "%.2f", (b>0)?a/b:0}')
  if [ $# -ge 5 ]; then
    printf '%-34s tanupdf %7.3fs  peer %7.3fs  time ratio %5s  size %9s vs %9s B\n' "$1" "$2" "$3" "$ratio" "$4" "$5"
  else
    printf '%-34s tanupdf %7.3fs  peer %7.3fs  time ratio %5s\n' "$1" "$2" "$3" "$ratio"
  fi
}

# Inputs: the first 40 pages of a real manual (text and vector drawings), and
# a scanned-like file (300 dpi lossless page images of the same pages).
manual=/usr/share/R/doc/manual/refman.pdf
[ -f "$manual" ] || manual=$(ls /usr/share/doc/*/*.pdf 2>/dev/null | head -1)
qpdf --empty --pages "$manual" 1-40 -- "$work/text.pdf"
qpdf --empty --pages "$manual" 1-8 -- "$work/eight.pdf"
pdftoppm -png -r 300 "$work/eight.pdf" "$work/scan"
img2pdf "$work"/scan-*.png -o "$work/scanned.pdf"
qpdf --empty --pages "$manual" 41-80 -- "$work/other.pdf"
echo "inputs: text.pdf $(size "$work/text.pdf") B (40 pages), scanned.pdf $(size "$work/scanned.pdf") B (8 pages)"

peer_compress() { # in out dpi quality
  rm -f "$work"/peer-*.jpg
  pdftoppm -jpeg -jpegopt quality="$4" -r "$3" "$1" "$work/peer"
  img2pdf "$work"/peer-*.jpg -o "$2"
}
for preset in web:72:58 ebook:150:76 print:300:88; do
  IFS=: read -r name dpi quality <<<"$preset"
  for input in scanned text; do
    ours=$(best_of 1 "$engine" compress "$work/$input.pdf" "$work/ours-$name-$input.pdf" "$name")
    peer=$(best_of 1 peer_compress "$work/$input.pdf" "$work/peer-$name-$input.pdf" "$dpi" "$quality")
    row "compress $name ($dpi dpi) $input" "$ours" "$peer" \
      "$(size "$work/ours-$name-$input.pdf")" "$(size "$work/peer-$name-$input.pdf")"
  done
done

ours=$(best_of 3 "$tanupdf" scrub-metadata "$work/text.pdf" "$work/scrub-ours.pdf")
cp "$work/text.pdf" "$work/mat2-in.pdf"
peer=$(best_of 1 mat2 "$work/mat2-in.pdf")
row "scrub-metadata vs mat2" "$ours" "$peer" "$(size "$work/scrub-ours.pdf")" "$(size "$work/mat2-in.cleaned.pdf")"

ours=$(best_of 3 "$engine" encrypt "$work/text.pdf" "$work/enc-ours.pdf" secret)
peer=$(best_of 3 qpdf --encrypt secret secret 256 -- "$work/text.pdf" "$work/enc-peer.pdf")
row "encrypt AES-256 vs qpdf" "$ours" "$peer" "$(size "$work/enc-ours.pdf")" "$(size "$work/enc-peer.pdf")"

peer_diff() {
  pdftotext "$1" "$work/left.txt"
  pdftotext "$2" "$work/right.txt"
  diff "$work/left.txt" "$work/right.txt" || true
}
ours=$(best_of 3 "$tanupdf" diff "$work/text.pdf" "$work/other.pdf")
peer=$(best_of 3 peer_diff "$work/text.pdf" "$work/other.pdf")
row "diff vs pdftotext + diff" "$ours" "$peer"
