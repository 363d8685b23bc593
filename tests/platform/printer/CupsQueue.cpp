#include "tests/platform/printer/CupsQueue.h"

#include "tests/support/ToolRun.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <stdexcept>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

namespace printer_test {

namespace {

using test_support::runTool;
using test_support::ToolResult;

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            result.push_back(line);
    return result;
}

bool schedulerRunning()
{
    return runTool({"lpstat", "-r"}).out == "scheduler is running\n";
}

} // namespace

bool cupsRunning()
{
    static const bool running = schedulerRunning() || runTool({"bash", SOURCE_ROOT "/scripts/start-cups"}).status == 0;
    return running;
}

std::vector<std::string> cupsPrinterNames()
{
    std::vector<std::string> names = lines(runTool({"lpstat", "-e"}).out);
    std::sort(names.begin(), names.end());
    return names;
}

CupsLock::CupsLock() : fd_(::open("/tmp/morvak-cups-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666))
{
    if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0)
        throw std::runtime_error("cannot lock /tmp/morvak-cups-tests.lock");
}

CupsLock::~CupsLock()
{
    ::close(fd_);
}

CupsQueue::CupsQueue(const std::string& prefix)
{
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(socket_, 4) != 0 || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (socket_ >= 0)
            ::close(socket_);
        throw std::runtime_error("cannot listen on a loopback port");
    }
    const std::string port = std::to_string(ntohs(address.sin_port));
    name_ = prefix + "_" + std::to_string(::getpid()) + "_" + port;
    listener_ = std::thread([this] { listen(); });
    const ToolResult added =
        runTool({"lpadmin", "-p", name_, "-v", "socket://127.0.0.1:" + port, "-E", "-m", "raw"});
    if (added.status != 0) {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        listener_.join();
        ::close(socket_);
        throw std::runtime_error("lpadmin cannot add " + name_ + ": " + added.err);
    }
}

CupsQueue::~CupsQueue()
{
    runTool({"cancel", "-a", "-x", name_});
    runTool({"lpadmin", "-x", name_});
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    listener_.join();
    ::close(socket_);
}

int CupsQueue::number() const
{
    const std::vector<std::string> names = cupsPrinterNames();
    const auto found = std::find(names.begin(), names.end(), name_);
    if (found == names.end())
        throw std::runtime_error(name_ + " is not in lpstat -e");
    return static_cast<int>(found - names.begin()) + 1;
}

int CupsQueue::jobCount() const
{
    return static_cast<int>(lines(runTool({"lpstat", "-W", "all", "-o", name_}).out).size());
}

void CupsQueue::pause()
{
    if (runTool({"cupsdisable", name_}).status != 0)
        throw std::runtime_error("cupsdisable " + name_ + " failed");
}

void CupsQueue::resume()
{
    if (runTool({"cupsenable", name_}).status != 0)
        throw std::runtime_error("cupsenable " + name_ + " failed");
}

std::vector<std::string> CupsQueue::jobNames() const
{
    const ToolResult listed = runTool({"ipptool", "-c", "ipp://localhost/printers/" + name_,
                                       SOURCE_ROOT "/tests/platform/printer/fixtures/job-names.test"});
    if (listed.status != 0)
        throw std::runtime_error("ipptool cannot list the jobs of " + name_ + ": " + listed.out + listed.err);
    // CSV lines "job-id,job-name" after the header; a name holding a comma or a quote is quoted.
    std::vector<std::string> names;
    const std::vector<std::string> rows = lines(listed.out);
    for (std::size_t row = 1; row < rows.size(); ++row) {
        std::string name = rows[row].substr(rows[row].find(',') + 1);
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
            name = name.substr(1, name.size() - 2);
            for (std::size_t at = name.find("\"\""); at != std::string::npos; at = name.find("\"\"", at + 1))
                name.erase(at, 1);
        }
        names.push_back(name);
    }
    return names;
}

std::optional<std::string> CupsQueue::nextDocument()
{
    std::unique_lock lock(mutex_);
    if (!arrived_.wait_for(lock, std::chrono::minutes(2), [this] { return !documents_.empty(); }))
        return std::nullopt;
    std::string document = std::move(documents_.front());
    documents_.pop_front();
    return document;
}

void CupsQueue::listen()
{
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            if (stop_)
                return;
        }
        pollfd waiting{socket_, POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0)
            continue;
        const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        std::string document;
        char buffer[65536];
        for (ssize_t got; (got = ::read(connection, buffer, sizeof buffer)) > 0;)
            document.append(buffer, static_cast<std::size_t>(got));
        ::close(connection);
        const std::lock_guard lock(mutex_);
        documents_.push_back(std::move(document));
        arrived_.notify_all();
    }
}

} // namespace printer_test
