#pragma once

#include <QString>

#include <string_view>

namespace tanu::studio {

// A UTF-8 text as a QString.
inline QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace tanu::studio
