#include "platform/process/Process.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

class FileActions {
public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
public:
    SpawnAttributes() { posix_spawnattr_init(&attributes_); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;

    posix_spawnattr_t* get() { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

std::string numberText(int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string reasonText(int error)
{
    switch (error) {
    case ENOENT: return "soubor neexistuje";
    case EACCES: return "chybí právo ke spuštění";
    case ENOEXEC: return "soubor není spustitelný program";
    case E2BIG: return "příliš dlouhé argumenty";
    case EAGAIN:
    case ENOMEM: return "nedostatek systémových prostředků";
    default: return "systémová chyba " + numberText(error);
    }
}

[[noreturn]] void throwCannotStart(const std::string& name, const std::string& reason)
{
    throw ProcessError("Program " + name + " nelze spustit: " + reason);
}

void requireProgram(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv[0].empty())
        throw ProcessError("Není zadán program ke spuštění");
}

bool isExecutableFile(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Starts argv[0] (not empty) with default signal dispositions and no blocked signals; `flags`
// adds further POSIX_SPAWN_* flags. Returns the child's pid.
pid_t spawn(const std::vector<std::string>& argv, FileActions& actions, short flags)
{
    const auto path = findProgram(argv[0]);
    if (!path)
        throwCannotStart(argv[0], "program nebyl nalezen nebo není spustitelný");

    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const auto& argument : argv)
        arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);

    SpawnAttributes attributes;
    sigset_t noSignals;
    sigemptyset(&noSignals);
    sigset_t allSignals;
    sigfillset(&allSignals);
    posix_spawnattr_setsigmask(attributes.get(), &noSignals);
    posix_spawnattr_setsigdefault(attributes.get(), &allSignals);
    posix_spawnattr_setflags(attributes.get(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | flags);

    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, path->c_str(), actions.get(), attributes.get(), arguments.data(), environ);
    if (error != 0)
        throwCannotStart(argv[0], reasonText(error));
    return pid;
}

void sendAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR)
                continue;
            return; // the child closed its input; what it did not read is dropped
        }
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
}

int waitForExit(pid_t pid, int& status)
{
    int result;
    do
        result = ::waitpid(pid, &status, 0);
    while (result < 0 && errno == EINTR);
    return result;
}

} // namespace

std::optional<std::string> findProgram(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    if (name.find('/') != std::string::npos) {
        if (isExecutableFile(name))
            return name;
        return std::nullopt;
    }
    const char* pathVariable = std::getenv("PATH");
    std::string_view folders = pathVariable ? pathVariable : "/usr/bin:/bin";
    while (true) {
        const auto colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        std::string candidate = folder.empty() ? std::string(".") : std::string(folder);
        candidate += '/';
        candidate += name;
        if (isExecutableFile(candidate))
            return candidate;
        if (colon == std::string_view::npos)
            return std::nullopt;
        folders.remove_prefix(colon + 1);
    }
}

int runAndWait(const std::vector<std::string>& argv, const std::string& input)
{
    requireProgram(argv);
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0)
        throwCannotStart(argv[0], reasonText(errno));
    Descriptor ours(sockets[0]);
    Descriptor childInput(sockets[1]);

    FileActions actions;
    posix_spawn_file_actions_adddup2(actions.get(), childInput.get(), STDIN_FILENO);
    const pid_t pid = spawn(argv, actions, 0);
    childInput.reset();

    sendAll(ours.get(), input);
    ::shutdown(ours.get(), SHUT_WR);
    ours.reset();

    int status = 0;
    if (waitForExit(pid, status) < 0)
        throw ProcessError("Na ukončení programu " + argv[0] + " nelze počkat: " + reasonText(errno));
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

void startDetached(const std::vector<std::string>& argv)
{
    requireProgram(argv);
    FileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const pid_t pid = spawn(argv, actions, POSIX_SPAWN_SETSID);
    std::thread([pid] {
        int status = 0;
        waitForExit(pid, status);
    }).detach();
}

unsigned usableProcessors()
{
    cpu_set_t mask;
    if (::sched_getaffinity(0, sizeof mask, &mask) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&mask)));
    // More processors than the mask holds.
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace platform
