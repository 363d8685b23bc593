#pragma once

#include <functional>

namespace platform {

// Runs the step on the user-interface thread and waits until it has run; an exception that
// the step throws is raised again here. Called on the user-interface thread it runs the step
// at once. From another thread the user-interface thread must be running its event loop.
// Raises UiError when no application exists.
void runOnUiThread(const std::function<void()>& step);

} // namespace platform
