#!/usr/bin/env bash
# Activation and panel dragging in real windows: the window-manager tests of
# the kit's Qt module (or the tests the second argument names) on the xcb
# platform, on a private display with a window manager.
source "$(dirname "${BASH_SOURCE[0]}")/../../support/e2e-display.sh"
tests="$1"
filter="${2:-TanuWindowManagerTest.*}"
e2e_setup 1280x800
# The desktop settings in a file of the test's own configuration folder.
export GSETTINGS_BACKEND=keyfile TANU_WINDOW_MANAGER_TESTS=1
"$tests" --gtest_filter="$filter"
