// The hand-over of a worker's steps to the user-interface thread, and its end between steps.
#include "mailer/PredaniKroku.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/support/ui/UiApplicationTest.h"

namespace mailer {
namespace {

class StepFailure : public std::runtime_error {
public:
    StepFailure() : std::runtime_error("Krok selhal") {}
};

// Calls `arrived` when a queued call reaches the application object, before it runs.
class QueuedCallWatch : public QObject {
public:
    explicit QueuedCallWatch(std::function<void()> arrived) : arrived_(std::move(arrived))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == QCoreApplication::instance() && event->type() == QEvent::MetaCall && arrived_) {
            const std::function<void()> arrived = std::move(arrived_);
            arrived_ = nullptr;
            arrived();
        }
        return false;
    }

private:
    std::function<void()> arrived_;
};

class PredaniKrokuTest : public test_support::UiApplicationTest {
protected:
    // Runs this thread's event loop until `quit` is called (or a guard of a minute has passed,
    // so that a fault cannot hang the run).
    void runEvents()
    {
        QTimer::singleShot(60'000, &loop_, [this] {
            ADD_FAILURE() << "the event loop was not ended";
            loop_.quit();
        });
        loop_.exec();
    }

    void quit() { QMetaObject::invokeMethod(&loop_, &QEventLoop::quit, Qt::QueuedConnection); }

    QEventLoop loop_;
    const std::thread::id uiThread_ = std::this_thread::get_id();
};

TEST_F(PredaniKrokuTest, StepsRunInTurnOnTheUiThreadAndTheirFailuresReachTheWorker)
{
    TPredaniKroku predani;
    std::vector<int> done;
    std::vector<std::thread::id> threads;
    std::vector<std::size_t> seenByWorker;
    std::vector<bool> results;
    std::optional<std::string> caught;
    std::thread worker([&] {
        for (int step = 1; step <= 3; ++step) {
            results.push_back(predani.Proved([&, step] {
                done.push_back(step);
                threads.push_back(std::this_thread::get_id());
            }));
            seenByWorker.push_back(done.size());
        }
        try {
            predani.Proved([] { throw StepFailure(); });
        } catch (const StepFailure& failure) {
            caught = failure.what();
        }
        quit();
    });
    runEvents();
    worker.join();

    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>(3, uiThread_)));
    EXPECT_EQ(seenByWorker, (std::vector<std::size_t>{1, 2, 3}));
    EXPECT_EQ(results, (std::vector<bool>(3, true)));
    EXPECT_EQ(caught, "Krok selhal");
}

// The step is queued when the hand-over ends: the worker goes on without it, and the step does
// not run when it comes up, after the hand-over and its worker are gone.
TEST_F(PredaniKrokuTest, AStepQueuedWhenTheHandOverEndsNeverRuns)
{
    auto predani = std::make_unique<TPredaniKroku>();
    bool ran = false;
    std::optional<bool> result;
    std::thread worker([&] { result = predani->Proved([&] { ran = true; }); });
    const QueuedCallWatch watch([&] {
        predani->Ukonci();
        worker.join();
        predani.reset();
        quit();
    });
    runEvents();

    EXPECT_EQ(result, false);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace mailer
