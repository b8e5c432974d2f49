#pragma once

#include <QObject>
#include <QString>

namespace tanu::studio {
class VORUdovarViewModel;
}

namespace tanu::app {

// Two-language texts for the views, in the model's language (the views'
// `texts`). Main thread only.
class StudioTexts : public QObject {
    Q_OBJECT
public:
    explicit StudioTexts(studio::VORUdovarViewModel& model, QObject* parent = nullptr);
    Q_INVOKABLE QString t(const QString& en, const QString& tr) const;
    // The zoom factor as a whole percentage, halves away from zero.
    Q_INVOKABLE QString percent(double factor) const;

private:
    studio::VORUdovarViewModel& model_;
};

} // namespace tanu::app
