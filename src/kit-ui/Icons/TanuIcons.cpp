/*
 * Gives QML the icon table as Qt strings: the font's name, the symbol list and the text to draw
 * for a symbol. Lookups go straight to the constant table, and a failed one also passes through a
 * process-wide record of names already reported.
 */
#include "kit-ui/Icons/TanuIcons.h"

#include "kit-ui/Icons/TanuIconTable.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

namespace tanu::kit::ui {
namespace {
Q_LOGGING_CATEGORY(iconLog, "tanu.icons")
} // namespace

TanuIcons::TanuIcons(QObject* parent) : QObject(parent) {}

QString TanuIcons::fontFamily() const
{
    return QString::fromLatin1(TanuIconTable::fontFamily);
}

QStringList TanuIcons::symbols() const
{
    QStringList list;
    // The length is passed along because a string_view does not promise a closing null.
    for (const auto& entry : TanuIconTable::entries())
        list << QString::fromLatin1(entry.symbol.data(), qsizetype(entry.symbol.size()));
    return list;
}

bool TanuIcons::has(const QString& symbol) const
{
    return TanuIconTable::codepoint(symbol.toStdString()).has_value();
}

QString TanuIcons::glyph(const QString& symbol) const
{
    if (const auto codepoint = TanuIconTable::codepoint(symbol.toStdString())) {
        const char32_t text[] = {*codepoint};
        // The count of 1 is needed because the array has no terminating zero.
        return QString::fromUcs4(text, 1);
    }
    // Shared by every instance, so a missing name is logged once per process however often a view
    // asks for it. The mutex guards the set on this path only; a found symbol returns without
    // locking.
    static QMutex mutex;
    static QSet<QString> reported;
    QMutexLocker lock(&mutex);
    // An empty name gives empty text without a warning.
    if (!symbol.isEmpty() && !reported.contains(symbol)) {
        reported.insert(symbol);
        qCWarning(iconLog, "the icon table has no symbol \"%s\"", qUtf8Printable(symbol));
    }
    return {};
}

} // namespace tanu::kit::ui
