#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tanu::kit::ui {

// The shared logic of the language picker and the language menu button: the
// entries (the system entry, a divider, the 37 languages by English name),
// which entry carries the mark, and the steps of a choice. One per control,
// main thread only. It does not follow language changes made elsewhere:
// `syncFromDefaults()` each time the control comes on screen.
class TanuLanguagePickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isFollowingSystem READ isFollowingSystem NOTIFY changed)

  public:
    explicit TanuLanguagePickerState(QObject* parent = nullptr);

    bool isFollowingSystem() const { return isFollowingSystem_; }

    // Re-reads the stored preference; announces only a real change.
    Q_INVOKABLE void syncFromDefaults();

    // The entries for a control whose texts are in `language` (a tag): maps of
    // `kind` ("system", "divider" or "language"), `code` (the tag; "system"
    // for the system entry) and `text`.
    Q_INVOKABLE QVariantList entries(const QString& language) const;
    // "System Language (<the system language's own name>)" in `language`.
    Q_INVOKABLE static QString systemMenuLabel(const QString& language);
    // Whether the entry `code` carries the check mark for a caller using `language`.
    Q_INVOKABLE bool isMarked(const QString& code, const QString& language) const;

    // A choice: a language's tag, or "system". Emits `selected` with the
    // resulting language; for the system entry inside the persistence guard,
    // so a handler that applies the language leaves "system" stored.
    Q_INVOKABLE void choose(const QString& code);

  signals:
    void changed();
    void selected(const QString& language);

  private:
    static bool storedFollowsSystem();
    bool isFollowingSystem_;
};

} // namespace tanu::kit::ui
