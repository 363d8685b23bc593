#pragma once

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>

namespace qelpdf {

// Deflates data on a thread of its own, one piece after another in the order given, so that
// the thread that gives them goes on meanwhile. The bytes are those Deflate makes.
class TPdfDeflateWorker {
public:
    TPdfDeflateWorker();
    // Ends the thread; pieces not deflated yet are dropped (their futures are broken).
    ~TPdfDeflateWorker();
    TPdfDeflateWorker(const TPdfDeflateWorker&) = delete;
    TPdfDeflateWorker& operator=(const TPdfDeflateWorker&) = delete;

    // The deflated data when ready; what Deflate raises comes out of the future.
    std::future<std::string> Deflate(std::string Data);

private:
    void Run();

    std::mutex FLock;
    std::condition_variable FWaiting;
    std::deque<std::packaged_task<std::string()>> FTasks;
    bool FStopping = false;
    // Started last: it reads the members above.
    std::thread FThread;
};

} // namespace qelpdf
