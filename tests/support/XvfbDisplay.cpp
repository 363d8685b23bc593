#include "tests/support/XvfbDisplay.h"

#include "tests/support/ToolRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace test_support {

namespace {

std::vector<char*> argumentVector(std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

void stopChild(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
}

} // namespace

XvfbDisplay::XvfbDisplay(WindowManager windowManager)
    : XvfbDisplay(windowManager, windowManager == WindowManager::None ? ScreenSize{1024, 768} : ScreenSize{1280, 800})
{
}

XvfbDisplay::XvfbDisplay(WindowManager windowManager, ScreenSize screen)
{
    startServer(std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24");
    if (windowManager == WindowManager::Openbox) {
        try {
            startOpenbox();
        } catch (...) {
            stop();
            throw;
        }
    }
}

XvfbDisplay::~XvfbDisplay()
{
    stop();
}

void XvfbDisplay::startServer(const std::string& screen)
{
    std::array<int, 2> pipe{};
    if (::pipe(pipe.data()) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    // Xvfb picks a free display and writes its number to the descriptor once it accepts clients.
    std::vector<std::string> arguments = {
        "Xvfb", "-displayfd", std::to_string(pipe[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    const std::vector<char*> argv = argumentVector(arguments);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (failed != 0) {
        ::close(pipe[0]);
        server_ = -1;
        throw std::runtime_error(std::string("Xvfb: ") + std::strerror(failed));
    }
    std::string number;
    char c = 0;
    while (::read(pipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipe[0]);
    if (number.empty()) {
        ::waitpid(server_, nullptr, 0);
        server_ = -1;
        throw std::runtime_error("Xvfb did not start");
    }
    name_ = ":" + number;
}

std::vector<std::string> XvfbDisplay::environment() const
{
    std::vector<std::string> environment = {"DISPLAY=" + name_};
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "DISPLAY=", 8) != 0)
            environment.emplace_back(*variable);
    return environment;
}

pid_t XvfbDisplay::spawnClient(std::vector<std::string> arguments) const
{
    std::vector<std::string> environment = this->environment();
    const std::vector<char*> argv = argumentVector(arguments);
    const std::vector<char*> envp = argumentVector(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        throw std::runtime_error(arguments[0] + ": " + std::strerror(failed));
    return pid;
}

// Starts openbox with its default configuration and waits until it manages new windows.
void XvfbDisplay::startOpenbox()
{
    windowManager_ = spawnClient({"openbox", "--sm-disable"});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A window manager that follows the EWMH names its check window on the root window once it
    // has claimed the screen.
    while (true) {
        const ToolResult check = runTool({"xprop", "-display", name_, "-root", "_NET_SUPPORTING_WM_CHECK"});
        if (check.status == 0 && check.out.find("window id") != std::string::npos)
            break;
        if (::waitpid(windowManager_, nullptr, WNOHANG) == windowManager_) {
            windowManager_ = -1;
            throw std::runtime_error("openbox ended at start");
        }
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("openbox did not take the screen");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // It claims the screen before the rest of its start-up, and a window mapped meanwhile is
    // never framed nor shown: a window of its own, shown once it is framed, tells that it is
    // done. One lost that way is shown again.
    while (!probeShown()) {
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("openbox shows no window");
    }
}

bool XvfbDisplay::probeShown() const
{
    const std::string title = "xvfb-display-probe";
    const pid_t probe = spawnClient({"xmessage", "-title", title, "-timeout", "20", title});
    const Environment onDisplay{{}, {{"DISPLAY", name_}}};
    const std::vector<std::string> visible = {"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"};
    bool shown = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        shown = runTool(visible, onDisplay).status == 0;
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stopChild(probe);
    // Gone from the screen before the tests look at it.
    while (runTool(visible, onDisplay).status == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return shown;
}

void XvfbDisplay::stop()
{
    stopChild(windowManager_);
    windowManager_ = -1;
    stopChild(server_);
    server_ = -1;
}

} // namespace test_support
