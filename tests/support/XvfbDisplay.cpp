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

XvfbDisplay::XvfbDisplay(WindowManager windowManager, ScreenSize size)
{
    startServer(size);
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

void XvfbDisplay::startServer(ScreenSize size)
{
    const std::string screen = std::to_string(size.width) + "x" + std::to_string(size.height) + "x24";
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

// Starts openbox with its default configuration and waits until it has claimed the screen:
// a window manager that follows the EWMH names its check window on the root window.
void XvfbDisplay::startOpenbox()
{
    std::vector<std::string> environment = {"DISPLAY=" + name_};
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (std::strncmp(*variable, "DISPLAY=", 8) != 0)
            environment.emplace_back(*variable);
    std::vector<std::string> arguments = {"openbox", "--sm-disable"};
    const std::vector<char*> argv = argumentVector(arguments);
    const std::vector<char*> envp = argumentVector(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&windowManager_, "openbox", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        windowManager_ = -1;
        throw std::runtime_error(std::string("openbox: ") + std::strerror(failed));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const ToolResult check = runTool({"xprop", "-display", name_, "-root", "_NET_SUPPORTING_WM_CHECK"});
        if (check.status == 0 && check.out.find("window id") != std::string::npos)
            return;
        if (::waitpid(windowManager_, nullptr, WNOHANG) == windowManager_) {
            windowManager_ = -1;
            throw std::runtime_error("openbox ended at start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("openbox did not take the screen");
}

void XvfbDisplay::stop()
{
    stopChild(windowManager_);
    windowManager_ = -1;
    stopChild(server_);
    server_ = -1;
}

} // namespace test_support
