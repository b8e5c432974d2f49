#!/usr/bin/env bash
# The C++ sources are laid out as the repository's .clang-format says.
# Prints every file clang-format would change and fails.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
format=$(command -v clang-format || command -v clang-format-14 || true)
if [[ -z "$format" ]]; then
  echo "clang-format is not installed (scripts/install-deps installs it)" >&2
  exit 1
fi
if git rev-parse --git-dir >/dev/null 2>&1; then
  list() { git ls-files -z -- '*.cpp' '*.h' ':!:tests/fixtures/**'; }
else
  list() { find src tests tools bench -path tests/fixtures -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0; }
fi
# Forty files a run; each run prints its few names at once, so the runs'
# lines do not interleave.
unformatted=$(list | xargs -0 -r -P "$(nproc)" -n 40 sh -c \
  '"$0" --dry-run -Werror "$@" 2>&1 >/dev/null | sed -n "s/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p" | sort -u' \
  "$format" | sort -u)
if [[ -n "$unformatted" ]]; then
  echo "$unformatted" | sed 's/^/not formatted (clang-format -i FILE): /'
  exit 1
fi
