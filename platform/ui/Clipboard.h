#pragma once

#include <string>

namespace platform {

// Puts the UTF-8 text on the system clipboard in place of what it held.
// Raises UiError when no application exists or when called off the user-interface thread.
void setClipboardText(const std::string& text);

// The text on the system clipboard, UTF-8; empty when it holds none.
// Raises UiError as setClipboardText does.
std::string clipboardText();

} // namespace platform
