#include "kit-ui/TanuKitUi.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQuickTest/quicktest.h>

namespace tanu::test {
void initSandbox();
void removeSandbox();
} // namespace tanu::test

// Qt Quick Test programs: the same private HOME/XDG sandbox as every test
// process, and every engine starts the kit's Qt Quick module.
class QuickTestSetup : public QObject {
    Q_OBJECT
  public slots:
    void qmlEngineAvailable(QQmlEngine* engine) { tanu::kit::ui::TanuKitUi::initialize(*engine); }
};

int main(int argc, char** argv)
{
    tanu::test::initSandbox();
    QuickTestSetup setup;
    const int rc = quick_test_main_with_setup(argc, argv, TANU_QUICK_TEST_NAME, TANU_QUICK_TEST_DIR, &setup);
    tanu::test::removeSandbox();
    return rc;
}

#include "QuickTestMain.moc"
