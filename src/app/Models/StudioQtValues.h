#pragma once

#include <QObject>
#include <QString>

#include <string_view>
#include <utility>

namespace tanu::studio {

// A UTF-8 text as a QString.
inline QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Sets a value of an object that announces its values with changed(), and
// announces it, also when the value is the one it held.
template <class Owner, class Field, class Value> void assignAndAnnounce(Owner& owner, Field& field, Value&& value)
{
    field = std::forward<Value>(value);
    emit owner.changed();
}

} // namespace tanu::studio
