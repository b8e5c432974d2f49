#!/usr/bin/env bash
# The studio's canvas on R's 2,415-page reference manual: the first page on
# screen after opening (a fresh process each run) beside `mutool draw` of
# page 1 of the same file at the same resolution, then scrolling through
# 100 pages at 150 %: frames that showed a blank page, and the time until a
# newly visible page is sharp. Then the studio's own window opening the
# file as a user does (ours only: no peer opens a file in a studio): page 1
# sharp, the layout with every page's size, the first thumbnail, the
# document ready for changes, and the longest the window did not answer;
# then the longest it did not answer in each flow that asks something of
# the open file.
set -euo pipefail
build="$1"
bench="$build/bench/canvas-bench"
studio="$build/bench/studio-open-bench"
refman=/usr/share/R/doc/manual/refman.pdf
[ -f "$refman" ] || { echo "missing $refman (scripts/install-deps --bench installs r-doc-pdf)"; exit 1; }
[ -x "$bench" ] || { echo "missing $bench"; exit 1; }

best=""
for _ in 1 2 3 4 5; do
  ms=$("$bench" "$refman" | sed -n 's/^first page visible after opening: \([0-9.]*\) ms.*/\1/p')
  best=$(awk -v b="$best" -v d="$ms" 'BEGIN{if(b==""||d<b)print d;else print b}')
done
# hyperfine's JSON goes to a file of its own: written to a pipe through
# /dev/stdout it can come out empty.
json="$(mktemp "${TMPDIR:-/tmp}/tanupdf-bench-canvas.XXXXXX")"
trap 'rm -f "$json"' EXIT
hyperfine --warmup 1 --runs 5 --export-json "$json" --style none \
  "mutool draw -q -r 72 -o /dev/null $refman 1" >/dev/null 2>&1
peer=$(awk -F: '/"min"/{gsub(/[ ,]/,"",$2); printf "%.1f", $2*1000; exit}' "$json")
printf '%-40s tanupdf %7.1f ms  mutool %7.1f ms  ratio %5s\n' "first page of refman on screen" "$best" "$peer" \
  "$(awk -v a="$best" -v b="$peer" 'BEGIN{printf "%.2f", (b>0)?a/b:0}')"
"$bench" "$refman" --scroll 100 --zoom 1.5 --pages-per-second 4 | tail -1

[ -x "$studio" ] || { echo "missing $studio"; exit 1; }
# Best of five for each figure (a fresh process each run).
runs=$(for _ in 1 2 3 4 5; do "$studio" "$refman" 2>/dev/null | grep '^returned'; done)
best() { echo "$runs" | sed -n "s/.* $1 \([0-9.]*\) .*/\1/p" | sort -g | head -1; }
printf '%-40s tanupdf %7.1f ms  mutool %7.1f ms  ratio %5s\n' "refman in the studio: first page" "$(best page)" "$peer" \
  "$(awk -v a="$(best page)" -v b="$peer" 'BEGIN{printf "%.2f", (b>0)?a/b:0}')"
printf '%-40s tanupdf %7.1f ms\n' "refman in the studio: every page size" "$(best sizes)"
printf '%-40s tanupdf %7.1f ms\n' "refman in the studio: first thumbnail" "$(best thumbnail)"
printf '%-40s tanupdf %7.1f ms\n' "refman in the studio: ready for changes" "$(best model)"
printf '%-40s tanupdf %7.1f ms\n' "refman in the studio: longest stall" "$(best stalled)"

# Best of three for each flow (a fresh process each run): the assistant
# asked, a search right after opening (the page tree still read) and one
# with a page the search leaves to the document (page 3's crop box empty),
# the pages exported, a save with an edit, a protected copy unlocked.
work="$(mktemp -d "${TMPDIR:-/tmp}/tanupdf-bench-flows.XXXXXX")"
trap 'rm -f "$json"; rm -rf "$work"' EXIT
qpdf --encrypt secret owner 256 -- "$refman" "$work/locked.pdf"
stall() {
  for _ in 1 2 3; do
    "$studio" "$@" 2>/dev/null | sed -n 's/.*main thread stalled \([0-9.]*\) ms at most$/\1/p' | tail -1
  done | sort -g | head -1
}
flow() { printf '%-40s tanupdf %7.1f ms\n' "refman stall: $1" "$(shift; stall "$@")"; }
flow "asking" "$refman" --ask "What is it?"
flow "search on opening" "$refman" --seconds 0.1 --idle 0 --search lm
flow "search via the document" "$refman" --empty-crop 3 --search lm
flow "export" "$refman" --export
flow "save with an edit" "$refman" --save-edit
flow "unlock" "$work/locked.pdf" --unlock secret
