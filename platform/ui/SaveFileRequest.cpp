#include "platform/ui/SaveFileRequest.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

std::string qtNameFilter(std::string_view filter)
{
    const std::vector<std::string_view> parts = split(filter, '|');
    std::string result;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string windowsPatterns(parts[i + 1]);
        std::string patterns = windowsPatterns;
        std::replace(patterns.begin(), patterns.end(), ';', ' ');
        std::string entry(parts[i]);
        for (const std::string& listed : {"(" + windowsPatterns + ")", "(" + patterns + ")"}) {
            if (entry.ends_with(listed))
                entry.resize(entry.size() - listed.size());
        }
        while (entry.ends_with(' '))
            entry.pop_back();
        entry += (entry.empty() ? "(" : " (") + patterns + ")";
        if (!result.empty())
            result += ";;";
        result += entry;
    }
    return result;
}

std::string withDefaultExtension(const std::string& fileName, const std::string& extension)
{
    if (extension.empty() || std::filesystem::path(fileName).has_extension())
        return fileName;
    return fileName + "." + extension;
}

} // namespace platform
