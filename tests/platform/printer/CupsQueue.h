#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace printer_test {

// Whether the CUPS scheduler runs; when it does not, scripts/start-cups is run once to start
// it. Needs the rights to start cupsd (root in CI).
bool cupsRunning();

// The printer names CUPS lists (lpstat -e), sorted in byte order: the order in which the
// programs number the printers.
std::vector<std::string> cupsPrinterNames();

// Holds the lock that the tests take while they add, number or list CUPS queues, so that
// tests running at the same time do not shift each other's printer numbers.
class CupsLock {
public:
    CupsLock();
    ~CupsLock();
    CupsLock(const CupsLock&) = delete;
    CupsLock& operator=(const CupsLock&) = delete;

private:
    int fd_;
};

// A raw CUPS queue for the life of the object, whose device is the socket backend on a
// loopback port where the object listens and keeps the bytes of every job it gets.
class CupsQueue {
public:
    // Adds the queue "<prefix>_<pid>_<port>". Raises std::runtime_error when lpadmin fails.
    explicit CupsQueue(const std::string& prefix);
    // Removes the queue with its jobs.
    ~CupsQueue();
    CupsQueue(const CupsQueue&) = delete;
    CupsQueue& operator=(const CupsQueue&) = delete;

    const std::string& name() const { return name_; }
    // The queue's number in cupsPrinterNames(), from 1.
    int number() const;
    // How many jobs CUPS has taken for the queue, finished ones included.
    int jobCount() const;
    // Stops the queue: the jobs it takes wait in it until resume().
    void pause();
    void resume();
    // The names of the jobs waiting in a paused queue in the order CUPS took them, from their
    // IPP attribute job-name (the scheduler does not show the name of a job it has begun).
    std::vector<std::string> jobNames() const;
    // The bytes of the next job that reached the listener, waiting up to two minutes for it;
    // none when none came.
    std::optional<std::string> nextDocument();

private:
    void listen();

    int socket_ = -1;
    std::string name_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::string> documents_;
    bool stop_ = false;
    std::thread listener_;
};

} // namespace printer_test
