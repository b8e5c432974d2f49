/*
 * Installs the Qt executor, posts work from the main thread and from a worker, and pumps the event
 * loop to see where and when it runs.
 */
#include "kit-ui/Utilities/TanuQtMainExecutor.h"

#include "kit/Utilities/TanuMainExecutor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using tanu::kit::TanuMainExecutor;

TEST(TanuQtMainExecutorTest, WorkPostedFromAnyThreadRunsLaterOnTheMainThread)
{
    tanu::kit::ui::TanuQtMainExecutor::install();
    ASSERT_TRUE(TanuMainExecutor::isInstalled());
    QThread* const mainThread = QThread::currentThread();

    bool ranInline = false;
    TanuMainExecutor::post([&] { ranInline = true; });
    EXPECT_FALSE(ranInline) << "posting from the main thread queues the work";

    std::atomic<int> ranOnMain{0};
    std::atomic<int> ranElsewhere{0};
    std::thread worker([&] {
        for (int i = 0; i < 10; ++i)
            TanuMainExecutor::post([&] { (QThread::currentThread() == mainThread ? ranOnMain : ranElsewhere)++; });
    });
    // After the join all ten posts have been made, so the loop below only has to deliver them.
    worker.join();
    QElapsedTimer timer;
    timer.start();
    // The posted lambdas refer to locals of this test, so they are drained before it ends; the
    // deadline stops a lost post from hanging the run.
    while ((!ranInline || ranOnMain < 10) && timer.elapsed() < 5000)
        QCoreApplication::processEvents();
    EXPECT_TRUE(ranInline);
    EXPECT_EQ(ranOnMain, 10);
    EXPECT_EQ(ranElsewhere, 0);
    // The executor is shared by the whole process; an empty one undoes the installation for later
    // tests.
    TanuMainExecutor::install({});
}
