#pragma once

#include "platform/ui/SaveFileRequest.h"

#include <optional>
#include <string>

namespace platform {

enum class MessageKind {
    Information, // information icon, an OK button
    Error,       // error icon, an OK button
};

// The modal dialogs and message boxes of the programs. The default is shown with Qt;
// tests install one that answers from a script (ScopedDialogService). All of it is called
// on the user-interface thread; each call returns when the dialog has closed.
class DialogService {
public:
    virtual ~DialogService() = default;

    // A message box with the caption, the text and an OK button.
    virtual void showMessage(MessageKind kind, const std::string& caption, const std::string& text) = 0;

    // The full name of the file chosen to save to, the default extension added; none when
    // the dialog was cancelled.
    virtual std::optional<std::string> saveFileName(const SaveFileRequest& request) = 0;

    // An error box with the message and a details part that the user can expand
    // (see exceptionDetails()).
    virtual void showException(const std::string& caption, const std::string& message, const std::string& details) = 0;
};

// The dialog service in use: the one installed last, else the Qt one. The Qt one raises
// UiError when no application exists or when called off the user-interface thread.
DialogService& dialogs();

// Makes `service` the one in use while the object lives, then restores the one before.
// Installers are to be destroyed in the reverse order of their creation.
class ScopedDialogService {
public:
    explicit ScopedDialogService(DialogService& service);
    ~ScopedDialogService();
    ScopedDialogService(const ScopedDialogService&) = delete;
    ScopedDialogService& operator=(const ScopedDialogService&) = delete;

private:
    DialogService* previous_;
};

} // namespace platform
