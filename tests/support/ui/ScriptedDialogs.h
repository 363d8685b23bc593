#pragma once

#include "platform/ui/DialogService.h"

#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

enum class DialogType { Message, Exception, SaveFile };

// One dialog that the code under test asked for, with what it asked.
struct RecordedDialog {
    DialogType type = DialogType::Message;
    platform::MessageKind kind = platform::MessageKind::Information; // a message box's
    std::string caption;                                            // a message box's or exception dialog's
    std::string text;                                               // the message
    std::string details;                                            // an exception dialog's
    platform::SaveFileRequest request;                              // a save dialog's

    static RecordedDialog message(platform::MessageKind kind, std::string caption, std::string text);
    static RecordedDialog exception(std::string caption, std::string message, std::string details);
    static RecordedDialog saveFile(platform::SaveFileRequest request);

    friend bool operator==(const RecordedDialog&, const RecordedDialog&) = default;
};

void PrintTo(const RecordedDialog& dialog, std::ostream* out);

// Answers the dialogs from a script while it lives, in place of the real ones: every dialog
// takes the next scripted answer, which must be of its type. A dialog with no answer, or with
// an answer of another type, fails the test (an unanswered save dialog is cancelled); so does
// a dialog asked for off the thread that made the object, and an answer left unused at the
// end. Every dialog is recorded.
class ScriptedDialogs final : public platform::DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // The next message box is closed with OK.
    void acceptMessage();
    // The next exception dialog is closed with OK.
    void acceptException();
    // The next save dialog returns the file name as it stands.
    void acceptSave(std::string fileName);
    // The next save dialog is cancelled.
    void cancelSave();

    // The dialogs asked for so far, in order.
    const std::vector<RecordedDialog>& calls() const { return calls_; }

    void showMessage(platform::MessageKind kind, const std::string& caption, const std::string& text) override;
    std::optional<std::string> saveFileName(const platform::SaveFileRequest& request) override;
    void showException(const std::string& caption, const std::string& message,
                       const std::string& details) override;

private:
    struct Answer {
        DialogType type;
        std::optional<std::string> fileName;
    };

    // Records the dialog and takes its answer, failing the test when there is none that fits.
    std::optional<Answer> answer(RecordedDialog dialog);

    const std::thread::id thread_ = std::this_thread::get_id();
    std::deque<Answer> answers_;
    std::vector<RecordedDialog> calls_;
    platform::ScopedDialogService installed_{*this};
};

} // namespace test_support
