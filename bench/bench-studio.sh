#!/usr/bin/env bash
# The studio beside the desktop's own viewers, evince and okular, as a user
# sees them: one Xvfb with openbox, windows maximised to the same size,
# software rendering, the programs started in turn (interleaved), five cold
# starts each. For each figure: min and median of each program, and the
# studio's median over the faster peer's. bench/tools/viewer-probe.py takes
# the figures (screenshots, _NET_WM_PING, XDamage). `STUDIO_BENCH_RUNS=N`
# changes the number of starts; `STUDIO_BENCH_FILES="a.pdf b.pdf"` the files.
set -euo pipefail
build="$1"
here="$(cd "$(dirname "$0")" && pwd)"
studio="$build/TanuPDF/bin/TanuPDF"
probe="$here/tools/viewer-probe.py"
runs="${STUDIO_BENCH_RUNS:-5}"
files="${STUDIO_BENCH_FILES:-/usr/share/R/doc/manual/refman.pdf /usr/share/R/doc/manual/R-intro.pdf}"
[ -x "$studio" ] || { echo "missing $studio"; exit 1; }
for tool in Xvfb openbox evince okular xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps --bench installs it)"; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/tanupdf-bench-studio.XXXXXX")"
xpid=""; wmpid=""
cleanup() {
  [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1360x900x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
# Every program maximised, without decorations, on a private home.
mkdir -p "$work/openbox"
cat >"$work/openbox/rc.xml" <<'EOF'
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications><application class="*"><decor>no</decor><maximized>yes</maximized></application></applications>
</openbox_config>
EOF
openbox --config-file "$work/openbox/rc.xml" >/dev/null 2>&1 &
wmpid=$!
sleep 1
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software LIBGL_ALWAYS_SOFTWARE=1
export OMP_THREAD_LIMIT=1 NO_AT_BRIDGE=1

declare -A cmd=(
  [TanuPDF]="dbus-run-session -- $studio"
  [evince]="dbus-run-session -- evince"
  [okular]="dbus-run-session -- okular"
)
read -r -a programs <<<"${STUDIO_BENCH_PROGRAMS:-TanuPDF evince okular}"

for file in $files; do
  [ -f "$file" ] || { echo "missing $file (scripts/install-deps --bench installs r-doc-pdf)"; continue; }
  results="$work/results"; : >"$results"
  for run in $(seq "$runs"); do
    for p in "${programs[@]}"; do
      flows=""; [ "$p" = TanuPDF ] && [ "$run" = 1 ] && flows="--flows"
      # dbus-run-session starts the program as its child: the probe finds
      # the window by the program's own process.
      # shellcheck disable=SC2086
      /usr/bin/python3 "$probe" "$p" "$file" $flows -- ${cmd[$p]} 2>/dev/null | sed "s/^/$p /" >>"$results" || true
      sleep 1
    done
  done
  echo "== $(basename "$file"): $runs cold starts each, min / median (ratio: TanuPDF's median over the faster peer's)"
  /usr/bin/python3 - "$results" <<'EOF'
import collections, statistics, sys
values = collections.defaultdict(lambda: collections.defaultdict(list))
for line in open(sys.argv[1]):
    p, key, v = line.split()
    if v != "none":
        values[key][p].append(float(v))
labels = [
    ("first_frame", "first non-black frame (s)"), ("page_text", "page 1 with its text (s)"),
    ("idle_cpu", "CPU over 10 s idle (s)"), ("rss_mb", "VmRSS with the file (MB)"), ("hwm_mb", "VmHWM (MB)"),
    ("end_settled", "Ctrl+End: settled (s)"), ("end_empty_frames", "Ctrl+End: empty-page frames"),
    ("end_ping", "Ctrl+End: longest ping (s)"), ("end_gap", "Ctrl+End: longest frame gap (s)"),
    ("search_hit", "search: first hit shown (s)"), ("search_ping", "search: longest ping (s)"),
    ("search_gap", "search: longest frame gap (s)"),
    ("move_ping", "move page 1: longest ping (s)"), ("move_gap", "move page 1: longest frame gap (s)"),
    ("move_empty_frames", "move page 1: empty-page frames"),
    ("delete_ping", "delete page 1: longest ping (s)"), ("delete_gap", "delete page 1: longest frame gap (s)"),
    ("delete_empty_frames", "delete page 1: empty-page frames"),
    ("rotate_ping", "rotate page 1: longest ping (s)"), ("rotate_gap", "rotate page 1: longest frame gap (s)"),
    ("rotate_empty_frames", "rotate page 1: empty-page frames"),
    ("edit_ping", "apply a text edit: longest ping (s)"), ("edit_gap", "apply a text edit: longest frame gap (s)"),
    ("edit_empty_frames", "apply a text edit: empty-page frames"),
]
def cell(xs):
    return f"{min(xs):8.3f} {statistics.median(xs):8.3f}" if xs else f"{'—':>8} {'—':>8}"
print(f"{'':38} {'TanuPDF':>17} {'evince':>17} {'okular':>17}  ratio")
for key, label in labels:
    row = values.get(key, {})
    if not row:
        continue
    ours = row.get("TanuPDF", [])
    peers = [statistics.median(row[p]) for p in ("evince", "okular") if row.get(p)]
    ratio = ""
    if ours and peers and min(peers) > 0:
        ratio = f"{statistics.median(ours) / min(peers):.2f}"
    print(f"{label:38} {cell(ours)} {cell(row.get('evince', []))} {cell(row.get('okular', []))}  {ratio}")
EOF
done
