#pragma once

#include <string>
#include <vector>

namespace tanu::platform::unicode {

// The user's preferred interface languages as language tags, most preferred
// first: the entries of LANGUAGE (colon-separated), then the messages locale
// (the first of LC_ALL, LC_MESSAGES, LANG that is set). Each value loses its
// encoding (".UTF-8") and modifier ("@euro"), "_" becomes "-"; "C" and
// "POSIX" are left out, as are duplicates. Read anew on every call.
std::vector<std::string> preferredLanguages();

// The tag form of one locale name as above ("pt_BR.UTF-8@x" gives "pt-BR");
// empty for "C", "POSIX" and blank names.
std::string languageTagFromLocaleName(const std::string& name);

} // namespace tanu::platform::unicode
