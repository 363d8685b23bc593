#pragma once

#include <functional>

namespace platform {

// Runs the step on the user-interface thread and waits until it has run; an exception that
// the step throws is raised again here. Called on the user-interface thread it runs the step
// at once. From another thread the user-interface thread must be running its event loop.
// Raises UiError when no application exists.
void runOnUiThread(const std::function<void()>& step);

// Queues the step for the user-interface thread and returns at once, from any thread; the step
// runs there as a user action (runUiAction) when the event loop next handles events, or at
// runPostedSteps. Raises UiError when no application exists.
void postToUiThread(std::function<void()> step);

// Runs the steps queued by postToUiThread that have not run yet, for a user-interface thread
// whose event loop has ended. Called on the user-interface thread.
void runPostedSteps();

} // namespace platform
