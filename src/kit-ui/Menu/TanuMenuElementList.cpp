/*
 * Presents one submenu element to QML as plain maps and runs its entries by index. `open()` makes
 * the elements, keeps them in `opened_` and describes them in the same order, so an index from the
 * returned list fits `trigger()` until the next `open()` or `setSubmenu()`.
 */
#include "kit-ui/Menu/TanuMenuElementList.h"

#include "kit-ui/Localization/TanuLanguageState.h"

#include <QKeySequence>
#include <QPointer>

namespace tanu::kit::ui {

TanuMenuElementList::TanuMenuElementList(QObject* parent)
    : QObject(parent), current_(QString::fromUtf8(TanuLanguage::current().rawValue())),
      submenu_(TanuMenuElement::languageSubmenu([this] { return TanuLanguageState::languageOf(current_); },
                                                [self = QPointer<TanuMenuElementList>(this)](TanuLanguage language) {
                                                    // The guarded pointer turns null when the list is
                                                    // destroyed, so an entry that outlives it emits
                                                    // nothing.
                                                    if (self)
                                                        emit self->select(QString::fromUtf8(language.rawValue()));
                                                }))
{
}

void TanuMenuElementList::setSubmenu(TanuMenuElement submenu)
{
    submenu_ = std::move(submenu);
    // Indexes from the former submenu do nothing until `open()` is called again.
    opened_.clear();
}

void TanuMenuElementList::setCurrent(const QString& current)
{
    if (current_ == current)
        return;
    current_ = current;
    emit currentChanged();
}

QString TanuMenuElementList::title() const
{
    return QString::fromStdString(submenu_.title());
}

QVariantMap TanuMenuElementList::describe(const TanuMenuElement& element)
{
    // Indexed by `Kind`, so the order must match the enum's.
    static const char* const kinds[] = {"item", "divider", "submenu"};
    QString shortcut;
    // The key text is parsed to a key code and joined with the modifiers: "n" with the control
    // modifier gives "Ctrl+N" on Windows.
    if (!element.keyEquivalent().empty())
        shortcut = QKeySequence(int(element.modifiers()) |
                                QKeySequence(QString::fromStdString(element.keyEquivalent()))[0].key())
                       .toString(QKeySequence::NativeText);
    return {{QStringLiteral("kind"), QString::fromLatin1(kinds[int(element.kind())])},
            {QStringLiteral("title"), QString::fromStdString(element.title())},
            {QStringLiteral("enabled"), element.isEnabled()},
            {QStringLiteral("hidden"), element.isHidden()},
            {QStringLiteral("shortcut"), shortcut}};
}

QVariantList TanuMenuElementList::open()
{
    opened_ = submenu_.items();
    QVariantList list;
    for (const auto& element : opened_)
        list.append(describe(element));
    return list;
}

void TanuMenuElementList::trigger(int index)
{
    if (index < 0 || size_t(index) >= opened_.size())
        return;
    // A copy, because the action may call `open()` or `setSubmenu()` and so replace the elements
    // in `opened_` while it is still running.
    const TanuMenuElement element = opened_[size_t(index)];
    element.trigger();
}

} // namespace tanu::kit::ui
