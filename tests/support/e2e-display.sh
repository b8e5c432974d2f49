# A private display with a window manager, for tests in real windows:
# sourced by the studio's end-to-end scripts (tests/app/App/studio-e2e-lib.sh)
# and the kit's window-manager tests (tests/kit-ui/Windows/window-manager-check.sh).
#
#   source tests/support/e2e-display.sh
#   e2e_setup 1280x800       # work folder $work, private home, Xvfb, openbox
#   e2e_pids+=($!)           # a process started here, ended on exit
#   e2e_until "what" command # a bounded poll
#
# Every wait is a bounded poll ($E2E_TIMEOUT s, 60 by default), never a
# fixed time. e2e_fail stops the script with a message and the tail of each
# log in the work folder; the EXIT trap ends every process in e2e_pids and
# removes the work folder (kept when E2E_KEEP is set).
set -euo pipefail

e2e_timeout=${E2E_TIMEOUT:-60}
work=""
e2e_pids=()

e2e_log() { echo "e2e: $*" >&2; }

e2e_fail()
{
  echo "FAIL: $*" >&2
  local log
  if [ -n "$work" ]; then
    for log in "$work"/*.log; do
      [ -s "$log" ] || continue
      echo "--- $(basename "$log" .log)'s output:" >&2; tail -n 30 "$log" >&2
    done
  fi
  exit 1
}

e2e_cleanup()
{
  local i
  # Each process started here and what it started (the studio below its bus).
  for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
    pkill -TERM -P "${e2e_pids[i]}" 2>/dev/null || true
    kill "${e2e_pids[i]}" 2>/dev/null || true
  done
  for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do wait "${e2e_pids[i]}" 2>/dev/null || true; done
  if [ -n "$work" ]; then
    if [ -n "${E2E_KEEP:-}" ]; then
      e2e_log "kept $work"
    else
      # A helper the session bus started (the keyring) may still be writing in it.
      local tries=0
      until rm -rf "$work" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -lt 50 ] || { e2e_log "could not remove $work"; break; }
        sleep 0.1
      done
    fi
  fi
  return 0
}

# Polls `command...` every 0.1 s until it succeeds; fails after $e2e_timeout s.
e2e_until()
{
  local what="$1"; shift
  local deadline=$((SECONDS + e2e_timeout))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "timed out waiting for: $what"
    sleep 0.1
  done
}

# e2e_setup WIDTHxHEIGHT: a work folder, a display of that size, a window manager.
e2e_setup()
{
  local size="$1"
  e2e_pids=()
  work="$(mktemp -d "${TMPDIR:-/tmp}/tanu-e2e.XXXXXX")"
  trap e2e_cleanup EXIT
  # A private session: the developer's own studio, settings and keyring stay out of it.
  export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
  export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/run"
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"; mkdir -m 700 -p "$XDG_RUNTIME_DIR"
  # Servers started side by side can race for a display number: one that
  # lost (its server or window manager gone) is started again.
  local attempt
  for attempt in 1 2 3 4 5; do
    e2e_start_display "$size" && return 0
    e2e_log "display attempt $attempt failed; again"
  done
  e2e_fail "no display with a window manager"
}

e2e_start_display()
{
  local xvfb wm deadline
  rm -f "$work/display"
  # Xvfb picks a free display number itself and writes it to fd 3; the
  # screen's pixels are kept in a folder of this server's own for the
  # screenshots (one that lost removes its file as it ends).
  e2e_fb="$(mktemp -d "$work/fb.XXXX")"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -fbdir "$e2e_fb" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  e2e_pids+=("$xvfb")
  deadline=$((SECONDS + e2e_timeout))
  until [ -s "$work/display" ] && xdpyinfo -display ":$(head -1 "$work/display")" >/dev/null 2>&1; do
    kill -0 "$xvfb" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] || { kill "$xvfb" 2>/dev/null; return 1; }
    sleep 0.1
  done
  export DISPLAY=":$(head -1 "$work/display")"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  e2e_pids+=("$wm")
  until e2e_wm_running && kill -0 "$xvfb" 2>/dev/null; do
    kill -0 "$wm" 2>/dev/null && kill -0 "$xvfb" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] ||
      { kill "$wm" "$xvfb" 2>/dev/null; return 1; }
    sleep 0.1
  done
  # A real window, whatever platform the test runner set for the offscreen tests.
  export QT_QPA_PLATFORM=xcb
  unset QT_QUICK_BACKEND
}

e2e_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
