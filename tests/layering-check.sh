#!/usr/bin/env bash
# The modules' dependencies point one way: platform <- kit <- {core, kit-ui}
# <- {cli, app}. A module includes only itself and what lies below it; only
# src/platform includes the C libraries' headers, and only the UI modules
# (kit-ui, app) include Qt. Prints every include that breaks a rule and fails.
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"
cd "$src"

# The first path component (or the header name) of the libraries behind src/platform.
libraries='qpdf|poppler[^/]*|cairo[^/]*|pango[^/]*|tesseract|leptonica|allheaders\.h|unicode|plist|libsecret|openssl|curl|nlohmann|glib[^/]*|gio|gobject|X11|xcb|png\.h|jpeglib\.h|turbojpeg\.h|fontconfig|ft2build\.h|harfbuzz|hb\.h|sqlite3\.h|zlib\.h|httplib\.h'

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' platform kit core kit-ui cli app \
    --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' 2>/dev/null |
  awk -v libraries="^($libraries)(/|$)" \
      -v rules="platform=platform;kit=platform kit;core=platform kit core;kit-ui=platform kit kit-ui;cli=platform kit core cli;app=platform kit core kit-ui app" '
    BEGIN {
      n = split(rules, entries, ";")
      for (i = 1; i <= n; ++i) {
        split(entries[i], pair, "=")
        modules[pair[1]] = 1
        m = split(pair[2], below, " ")
        for (j = 1; j <= m; ++j) allowed[pair[1], below[j]] = 1
      }
    }
    {
      file = $0; sub(/:.*/, "", file)
      module = file; sub(/\/.*/, "", module)
      text = $0; sub(/^[^:]*:[^:]*:/, "", text)
      quoted = (text ~ /#[[:space:]]*include[[:space:]]*"/)
      header = text
      sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/, "", header)
      sub(/[>"].*$/, "", header)
      first = header; sub(/\/.*/, "", first)
      if (quoted && header ~ /\// && (first in modules) && !((module, first) in allowed))
        { print file ": src/" module " includes " header " from src/" first ", a module above it"; bad++ }
      if (module != "platform" && header ~ libraries)
        { print file ": " header " is a library header: only src/platform includes those"; bad++ }
      if (module != "kit-ui" && module != "app" && header ~ /^Q[A-Za-z]*(\/|$)/)
        { print file ": " header " is a Qt header: only src/kit-ui and src/app use Qt"; bad++ }
      if (module != "platform" && header ~ /^platform\/private\//)
        { print file ": " header " is private to src/platform"; bad++ }
    }
    END {
      if (bad > 0) { print bad " include(s) break the layering"; exit 1 }
      print "layering: every include points down"
    }'
