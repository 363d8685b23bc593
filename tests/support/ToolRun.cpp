#include "tests/support/ToolRun.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace test_support {

namespace {

std::vector<std::string> changedEnvironment(const Environment& environment)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('='));
        const bool removed = std::find(environment.unset.begin(), environment.unset.end(), name) != environment.unset.end()
                             || std::any_of(environment.set.begin(), environment.set.end(),
                                            [&name](const auto& pair) { return pair.first == name; });
        if (!removed)
            variables.push_back(variable);
    }
    for (const auto& [name, value] : environment.set)
        variables.push_back(name + "=" + value);
    return variables;
}

std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> result;
    for (std::string& text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

} // namespace

ToolResult runTool(const std::vector<std::string>& argv, const Environment& environment)
{
    if (argv.empty())
        throw std::runtime_error("no program to start");
    const TempFolder folder;
    const std::string outPath = (folder.path() / "out").string();
    const std::string errPath = (folder.path() / "err").string();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = changedEnvironment(environment);
    const std::vector<char*> args = pointers(arguments);
    const std::vector<char*> envp = pointers(variables);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(started));
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            throw std::runtime_error("cannot wait for " + argv[0]);
    ToolResult result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readBytes(outPath);
    result.err = readBytes(errPath);
    return result;
}

} // namespace test_support
