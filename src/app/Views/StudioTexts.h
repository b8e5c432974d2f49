#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace tanu::studio {
class VORUdovarViewModel;
}

namespace tanu::app {

// Figures and lists of texts for the views, in the model's language (the
// views' `texts`; their two-language texts are TanuTexts). Main thread only.
class StudioTexts : public QObject {
    Q_OBJECT
  public:
    explicit StudioTexts(studio::VORUdovarViewModel& model, QObject* parent = nullptr);
    // The zoom factor as a whole percentage, halves away from zero.
    Q_INVOKABLE QString percent(double factor) const;
    // A file size as the suite shows it ("1.2 MB").
    Q_INVOKABLE QString bytes(qint64 count) const;
    // The editing tools in the order offered: {tool, icon, title} with the
    // title in the model's language.
    Q_INVOKABLE QVariantList editTools() const;
    // The reading themes in the order offered: {theme, icon, title} with the
    // title in the kit's interface language.
    Q_INVOKABLE QVariantList readingThemes() const;
    // The program's version for the version badge.
    Q_INVOKABLE QString shortVersion() const;
    Q_INVOKABLE QString buildNumber() const;

  private:
    studio::VORUdovarViewModel& model_;
};

} // namespace tanu::app
