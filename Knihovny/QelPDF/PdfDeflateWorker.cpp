#include "Knihovny/QelPDF/PdfDeflateWorker_p.h"

#include "Knihovny/QelPDF/PdfDeflate_p.h"

#include <utility>

namespace qelpdf {

TPdfDeflateWorker::TPdfDeflateWorker() : FThread([this] { Run(); })
{
}

TPdfDeflateWorker::~TPdfDeflateWorker()
{
    {
        const std::lock_guard lock(FLock);
        FStopping = true;
    }
    FWaiting.notify_one();
    FThread.join();
}

std::future<std::string> TPdfDeflateWorker::Deflate(std::string Data)
{
    std::packaged_task<std::string()> task([data = std::move(Data)] { return qelpdf::Deflate(data); });
    std::future<std::string> deflated = task.get_future();
    {
        const std::lock_guard lock(FLock);
        FTasks.push_back(std::move(task));
    }
    FWaiting.notify_one();
    return deflated;
}

void TPdfDeflateWorker::Run()
{
    for (;;) {
        std::packaged_task<std::string()> task;
        {
            std::unique_lock lock(FLock);
            FWaiting.wait(lock, [this] { return FStopping || !FTasks.empty(); });
            if (FStopping)
                return;
            task = std::move(FTasks.front());
            FTasks.pop_front();
        }
        task();
    }
}

} // namespace qelpdf
