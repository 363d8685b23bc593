#pragma once

#include <string>
#include <string_view>

namespace platform {

// The HTML that Qt draws for a memo text with tags: the tags b, i, u, sub, sup (in any case)
// and font with a color ("#RRGGBB" or a colour name such as "clRed" or "red") are kept, line
// breaks ("\n", "\r\n" or "\r") become br, and everything else, other tags too, is text.
std::string memoHtml(std::string_view text);

} // namespace platform
