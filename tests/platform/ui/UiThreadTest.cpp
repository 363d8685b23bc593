#include "platform/ui/UiThread.h"

#include "tests/support/ui/UiApplicationTest.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

class StepFailure : public std::runtime_error {
public:
    StepFailure() : std::runtime_error("Krok selhal") {}
};

class UiThreadTest : public test_support::UiApplicationTest {
protected:
    // Runs `work` on a worker thread while this thread runs its event loop, until the work
    // is done (or a guard of a minute has passed, so that a fault cannot hang the run).
    void onWorker(const std::function<void()>& work)
    {
        QEventLoop loop;
        QTimer::singleShot(60'000, &loop, [&] {
            ADD_FAILURE() << "the worker did not finish";
            loop.quit();
        });
        std::thread worker([&] {
            work();
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        worker.join();
    }

    const std::thread::id uiThread_ = std::this_thread::get_id();
};

TEST_F(UiThreadTest, StepsRunInOrderOnTheUiThreadAndAreWaitedFor)
{
    std::vector<int> done;
    std::vector<std::thread::id> threads;
    std::vector<std::size_t> seenByWorker;
    onWorker([&] {
        for (int step = 1; step <= 3; ++step) {
            platform::runOnUiThread([&, step] {
                done.push_back(step);
                threads.push_back(std::this_thread::get_id());
            });
            seenByWorker.push_back(done.size());
        }
    });
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>(3, uiThread_)));
    EXPECT_EQ(seenByWorker, (std::vector<std::size_t>{1, 2, 3}));
}

TEST_F(UiThreadTest, ExceptionOfTheStepReachesTheWorker)
{
    std::string caught;
    bool rest = false;
    onWorker([&] {
        try {
            platform::runOnUiThread([] { throw StepFailure(); });
            rest = true;
        } catch (const StepFailure& failure) {
            caught = failure.what();
        }
    });
    EXPECT_EQ(caught, "Krok selhal");
    EXPECT_FALSE(rest);
}

TEST_F(UiThreadTest, OnTheUiThreadRunsAtOnce)
{
    std::thread::id ranOn;
    platform::runOnUiThread([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, uiThread_);
    EXPECT_THROW(platform::runOnUiThread([] { throw StepFailure(); }), StepFailure);
}

} // namespace
