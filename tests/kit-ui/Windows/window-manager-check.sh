#!/usr/bin/env bash
# Activation and panel dragging in real windows: a private X server (Xvfb)
# with a window manager (openbox), then the window-manager tests of the kit's
# Qt module on the xcb platform (or the tests the second argument names).
set -euo pipefail
tests="$1"
filter="${2:-TanuWindowManagerTest.*}"
work="$(mktemp -d "${TMPDIR:-/tmp}/tanu-wm.XXXXXX")"
xpid=""; wmpid=""
cleanup() {
  if [[ -n "$wmpid" ]]; then kill "$wmpid" 2>/dev/null || true; fi
  if [[ -n "$xpid" ]]; then kill "$xpid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
# The server picks a free display itself and writes its number.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/run"; mkdir -m 700 -p "$XDG_RUNTIME_DIR"
HOME="$work" openbox >/dev/null 2>&1 &
wmpid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.05
done
# The desktop settings in a file of the test's own configuration folder.
export GSETTINGS_BACKEND=keyfile
export QT_QPA_PLATFORM=xcb TANU_WINDOW_MANAGER_TESTS=1
unset QT_QUICK_BACKEND
"$tests" --gtest_filter="$filter"
