#pragma once

#include <exception>
#include <functional>

namespace platform {

using ExceptionHandler = std::function<void(std::exception_ptr)>;

// Makes `handler` receive the exceptions that user actions let out (see runUiAction); an
// empty handler restores the default, which shows the exception's message in an error box
// captioned with the application's name (through dialogs(), so it needs a running
// application). Set it on the user-interface thread.
void setExceptionHandler(ExceptionHandler handler);

// Runs a user action (a button's click, a window's first activation) and hands an exception
// that it throws to the exception handler; the caller then goes on. Qt's widgets cannot carry
// exceptions, so every slot that may fail runs its work through this. A handler that throws
// ends the program.
void runUiAction(const std::function<void()>& action) noexcept;

} // namespace platform
