#pragma once

#include "app/Models/VORUdovarViewModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <string>
#include <string_view>
#include <vector>

namespace tanu::app {

// What an inspector pane decides, over the studio's model and its active tab:
// the base of each pane's state (`model: studio` in QML). Texts come in the
// model's language; every value is read anew from the model, and changed()
// follows the model's own, the areas' the pane shows (followAreas), and its
// jobs' where a job starts or ends (or, for a pane that shows the job, at
// each step). Main thread only.
class InspectorPaneState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QObject* model READ modelObject WRITE setModelObject NOTIFY modelChanged)
    Q_PROPERTY(bool hasTab READ hasTab NOTIFY changed)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY changed)

  public:
    explicit InspectorPaneState(QObject* parent = nullptr);

    studio::VORUdovarViewModel* model() const { return model_; }
    void setModel(studio::VORUdovarViewModel* model);
    QObject* modelObject() const;
    void setModelObject(QObject* model);

    // The active tab, which the pane shows (none without a model or a tab).
    studio::PDFTabDocument* tab() const;
    bool hasTab() const { return tab() != nullptr; }
    // The tab's document is encrypted and not unlocked.
    bool isLocked() const;
    bool isBusy() const;

    // A value of a slider that moves in steps from `from`: the stop nearest to
    // `value` among from, from + step, … and the upper end `to` itself, so the
    // value never leaves the range even when the range is not whole steps.
    static double steppedValue(double value, double from, double to, double step);

  signals:
    void changed();
    void modelChanged();

  protected:
    // Whether the pane shows the running job's label and progress.
    virtual bool followsJobProgress() const { return false; }
    // The areas of the model whose values the pane shows: each calls
    // follow() with one (a new model is followed anew).
    virtual void followAreas(studio::VORUdovarViewModel&) {}
    template <class Area> void follow(Area& area)
    {
        areaConnections_.push_back(connect(&area, &Area::changed, this, &InspectorPaneState::changed));
    }
    // The English or Turkish text, by the model's language.
    QString t(std::string_view en, std::string_view tr) const;
    // Puts the text on the clipboard, replacing whatever it held, and shows the toast (in the model's language).
    void copyWithToast(const QString& text, std::string_view toastEn, std::string_view toastTr);

  private:
    QPointer<studio::VORUdovarViewModel> model_;
    QMetaObject::Connection connection_;
    QMetaObject::Connection jobsConnection_;
    std::vector<QMetaObject::Connection> areaConnections_;
    bool wasBusy_ = false;
};

} // namespace tanu::app
