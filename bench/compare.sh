# Side-by-side timing of tanupdf against peer tools: one table for the whole
# bench. Source it from a bench-*.sh script:
#
#   source "$(dirname "$0")/compare.sh"
#   bench_init "$1"          # the build folder; sets TANUPDF, ENGINE_BENCH, BENCH_WORK
#   compare JOB FILE "OUR COMMAND" PEER "PEER COMMAND"
#
# `compare` runs both shell commands in ONE hyperfine run (warm-up, several
# runs; stdout discarded), then each once more for its peak memory, and adds
# a row to the table: job, file, our min and median, the peer's name, min and
# median, the ratio of the medians (ours ÷ peer: below 1.00 we are faster),
# both peaks of the largest single process in MB (GNU time's %M), and both
# peaks of the whole process tree in MB (the sum of the proportional set
# sizes of the command and every process it starts, sampled by
# bench/tools/tree-peak: worker processes and a peer's child processes
# count). Call it once per peer.
# Options, before JOB:
#   --runs N       timed runs (default $BENCH_RUNS, else 5); --warmup N (default 1)
#   --prepare CMD  run before every timed run of both commands (e.g. rm -rf "$BENCH_WORK/out")
#   --note TEXT    a short remark printed in the row's last column
# Commands are shell strings; quote file names in them ("$f" expanded by the
# caller). Work files belong in $BENCH_WORK (removed at exit).
#
# The table: every row is appended to $TANU_BENCH_TABLE. bench/run sets it
# and prints the table once after all scripts; a script run on its own prints
# its own table when it ends. `bench_file LABEL PATH` names an input in the
# table's file column (the label is what `compare` takes as FILE).

set -euo pipefail

bench_init() {
  local build
  build="$(cd "${1:-build}" && pwd)"
  TANUPDF="$build/TanuPDF/bin/tanupdf"
  ENGINE_BENCH="$build/bench/engine-bench"
  TREE_PEAK="$build/bench/tree-peak"
  BENCH_WORK="$(mktemp -d "${TMPDIR:-/tmp}/tanupdf-bench.XXXXXX")"
  export TANUPDF ENGINE_BENCH TREE_PEAK BENCH_WORK
  for tool in hyperfine jq /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps --bench installs it)"; exit 1; }
  done
  if [ -z "${TANU_BENCH_TABLE:-}" ]; then
    TANU_BENCH_TABLE="$BENCH_WORK/table.tsv"
    export TANU_BENCH_TABLE
    trap 'bench_print_table "$TANU_BENCH_TABLE"; rm -rf "$BENCH_WORK"' EXIT
  else
    trap 'rm -rf "$BENCH_WORK"' EXIT
  fi
}

# Peaks of one run of a shell command, in MB: the largest single process's
# resident size, a tab, the whole tree's proportional set size ("-" without
# the tree-peak tool).
bench_peak_mb() {
  rm -f "$BENCH_WORK/peak"
  if [ -x "$TREE_PEAK" ]; then
    "$TREE_PEAK" "$BENCH_WORK/peak" sh -c "$1" >/dev/null 2>&1 || true
    awk '{printf "%.0f\t%.0f", $1/1024, $2/1024}' "$BENCH_WORK/peak"
  else
    /usr/bin/time -o "$BENCH_WORK/peak" -f '%M' sh -c "$1" >/dev/null 2>&1 || true
    awk '{k=$1} END{printf "%.0f\t-", k/1024}' "$BENCH_WORK/peak"
  fi
}

compare() {
  local runs="${BENCH_RUNS:-5}" warmup=1 prepare="" note=""
  while [[ "${1:-}" == --* ]]; do
    case "$1" in
      --runs) runs="$2"; shift 2 ;;
      --warmup) warmup="$2"; shift 2 ;;
      --prepare) prepare="$2"; shift 2 ;;
      --note) note="$2"; shift 2 ;;
      *) echo "compare: unknown option $1" >&2; return 1 ;;
    esac
  done
  local job="$1" file="$2" ours="$3" peer="$4" theirs="$5"
  local json="$BENCH_WORK/hyperfine.json"
  local args=(--warmup "$warmup" --runs "$runs" --style none --export-json "$json")
  [ -n "$prepare" ] && args+=(--prepare "$prepare")
  if ! hyperfine "${args[@]}" "$ours" "$theirs" >/dev/null 2>"$BENCH_WORK/hyperfine.err"; then
    echo "compare: $job on $file failed:" >&2
    cat "$BENCH_WORK/hyperfine.err" >&2
    printf '%s\t%s\t-\t-\t%s\t-\t-\t-\t-\t%s\n' "$job" "$file" "$peer" "failed" >>"$TANU_BENCH_TABLE"
    return 0
  fi
  local stats
  stats=$(jq -r '[.results[0].min, .results[0].median, .results[1].min, .results[1].median] | @tsv' "$json")
  local om od pm pd
  read -r om od pm pd <<<"$stats"
  [ -n "$prepare" ] && sh -c "$prepare"
  local ours_mb peer_mb ours_tree peer_tree
  IFS=$'\t' read -r ours_mb ours_tree <<<"$(bench_peak_mb "$ours")"
  [ -n "$prepare" ] && sh -c "$prepare"
  IFS=$'\t' read -r peer_mb peer_tree <<<"$(bench_peak_mb "$theirs")"
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$job" "$file" "$om" "$od" "$peer" "$pm" "$pd" \
    "$ours_mb" "$peer_mb" "$note" "$ours_tree" "$peer_tree" >>"$TANU_BENCH_TABLE"
  # Progress on stderr, so that a long bench shows it is alive.
  awk -v j="$job" -v f="$file" -v p="$peer" -v a="$od" -v b="$pd" \
    'BEGIN{printf "  %-28s %-12s vs %-22s %.2f\n", j, f, p, (b>0)?a/b:0}' >&2
}

bench_print_table() {
  local table="$1"
  [ -s "$table" ] || { echo "no rows"; return 0; }
  awk -F'\t' '
    function ms(s) { return (s == "-" || s == "") ? "-" : sprintf("%.1f", s * 1000) }
    BEGIN {
      printf "%-28s %-12s %9s %9s  %-24s %9s %9s  %6s  %7s %7s  %7s %7s  %s\n", "job", "file", "ours min", "median",
        "peer", "peer min", "median", "ratio", "ours MB", "peer MB", "ours MB", "peer MB", "note"
      printf "%-28s %-12s %9s %9s  %-24s %9s %9s  %6s  %7s %7s  %7s %7s\n", "", "", "ms", "ms", "", "ms", "ms",
        "median", "peak", "peak", "tree", "tree"
    }
    {
      ratio = ($4 == "-" || $7 == "-" || $7 == 0) ? "-" : sprintf("%.2f", $4 / $7)
      ot = ($11 == "") ? "-" : $11
      pt = ($12 == "") ? "-" : $12
      printf "%-28s %-12s %9s %9s  %-24s %9s %9s  %6s  %7s %7s  %7s %7s  %s\n", $1, $2, ms($3), ms($4), $5, ms($6),
        ms($7), ratio, $8, $9, ot, pt, $10
    }' "$table"
}
