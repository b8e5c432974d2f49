#include <QGuiApplication>
#include <gtest/gtest.h>

namespace tanu::test {
void initSandbox();
void removeSandbox();
} // namespace tanu::test

// GoogleTest programs of the user interface modules: the same private
// HOME/XDG sandbox as every test process, and a QGuiApplication on the
// offscreen platform so models, timers, queued calls and images work headless.
int main(int argc, char** argv)
{
    tanu::test::initSandbox();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    int rc = 0;
    {
        QGuiApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    tanu::test::removeSandbox();
    return rc;
}
