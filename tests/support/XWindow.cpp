#include "tests/support/XWindow.h"

#include "tests/support/ToolRun.h"

#include <ostream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace test_support {

namespace {

ToolResult xTool(const std::string& display, const std::vector<std::string>& argv)
{
    Environment environment;
    environment.set = {{"DISPLAY", display}};
    ToolResult result = runTool(argv, environment);
    if (result.status != 0)
        throw std::runtime_error(argv[0] + " " + argv[1] + " failed (" + std::to_string(result.status)
                                 + "): " + result.err);
    return result;
}

// The number after "<label>" in xwininfo's report.
int xwininfoField(const std::string& report, const std::string& label)
{
    const std::size_t at = report.find(label);
    if (at == std::string::npos)
        throw std::runtime_error("xwininfo reports no " + label + ":\n" + report);
    return std::stoi(report.substr(at + label.size()));
}

std::string regexQuoted(const std::string& text)
{
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

} // namespace

void PrintTo(const ScreenBox& box, std::ostream* out)
{
    *out << box.width << "x" << box.height << "+" << box.left << "+" << box.top;
}

XWindow XWindow::find(const std::string& display, const std::string& title)
{
    const ToolResult found = xTool(
        display,
        {"timeout", "30", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + regexQuoted(title) + "$"});
    std::istringstream ids(found.out);
    std::string id;
    if (!(ids >> id))
        throw std::runtime_error("no window \"" + title + "\"");
    return XWindow(display, id);
}

ScreenBox XWindow::client() const
{
    const std::string report = xTool(display_, {"xwininfo", "-id", id_}).out;
    return {xwininfoField(report, "Absolute upper-left X:"), xwininfoField(report, "Absolute upper-left Y:"),
            xwininfoField(report, "Width:"), xwininfoField(report, "Height:")};
}

ScreenBox XWindow::frame() const
{
    ScreenBox box = client();
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const std::string property = xTool(display_, {"xprop", "-id", id_, "_NET_FRAME_EXTENTS"}).out;
    static const std::regex extents(R"(= (\d+), (\d+), (\d+), (\d+))");
    std::smatch parts;
    if (!std::regex_search(property, parts, extents))
        return box;
    const int left = std::stoi(parts[1]);
    const int right = std::stoi(parts[2]);
    const int top = std::stoi(parts[3]);
    const int bottom = std::stoi(parts[4]);
    return {box.left - left, box.top - top, box.width + left + right, box.height + top + bottom};
}

bool XWindow::active() const
{
    Environment environment;
    environment.set = {{"DISPLAY", display_}};
    const ToolResult result = runTool({"xdotool", "getactivewindow"}, environment);
    return result.status == 0 && std::stoul(result.out) == std::stoul(id_);
}

void XWindow::rename(const std::string& title) const
{
    xTool(display_, {"xdotool", "set_window", "--name", title, id_});
}

void typeKeys(const std::string& display, const std::string& keys)
{
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "50"};
    std::istringstream names(keys);
    for (std::string name; names >> name;)
        argv.push_back(name);
    xTool(display, argv);
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace test_support
