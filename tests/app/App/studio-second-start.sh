#!/usr/bin/env bash
# A second start of the studio in a real window under Xvfb: with the studio
# minimised, starting it again on another file ends at once, the running
# studio opens that file in a tab of its own and its window comes back to
# the front.
studio="$1"
fixture_maker="$2"
source "$(dirname "$0")/studio-e2e-lib.sh"
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
e2e_setup 1200x800
"$fixture_maker" "$work/first.pdf"
"$fixture_maker" "$work/second copy.pdf"
# The studio's private session bus, written where the second start finds it.
e2e_start bash -c 'printf "%s" "$DBUS_SESSION_BUS_ADDRESS" >"$0"; exec "$@"' "$work/bus" "$studio" "$work/first.pdf"
e2e_wait 'S["tabs"] == 1 and S["pages"] == 12'

xdotool windowminimize "$window"
e2e_until "the studio minimised" sh -c '[ "$(xdotool getactivewindow 2>/dev/null)" != "$0" ]' "$window"
# shellcheck disable=SC2097,SC2098
DBUS_SESSION_BUS_ADDRESS="$(cat "$work/bus")" timeout "$e2e_timeout" "$studio" "$work/second copy.pdf" >"$work/second.log" 2>&1 ||
  e2e_fail "the second start did not end by itself: $(cat "$work/second.log")"
e2e_wait 'S["tabs"] == 2'
e2e_until "the studio's window in front" sh -c '[ "$(xdotool getactivewindow 2>/dev/null)" = "$0" ]' "$window"
echo "the second start handed its file over and fronted the studio"
