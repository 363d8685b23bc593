#pragma once

#include "platform/ui/DialogService.h"

namespace platform {

// The dialogs shown with Qt's message boxes and file dialog, over the window they belong to
// (dialogParent).
class QtDialogService final : public DialogService {
public:
    void showMessage(MessageKind kind, const std::string& caption, const std::string& text) override;
    std::optional<std::string> saveFileName(const SaveFileRequest& request) override;
    void showException(const std::string& caption, const std::string& message, const std::string& details) override;
};

} // namespace platform
