#include "tests/support/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <utility>

namespace test_support {

namespace {

const char* typeName(DialogType type)
{
    switch (type) {
    case DialogType::Message: return "message box";
    case DialogType::Exception: return "exception dialog";
    case DialogType::SaveFile: return "save dialog";
    }
    return "dialog";
}

} // namespace

RecordedDialog RecordedDialog::message(platform::MessageKind kind, std::string caption, std::string text)
{
    return {DialogType::Message, kind, std::move(caption), std::move(text), {}, {}};
}

RecordedDialog RecordedDialog::exception(std::string caption, std::string message, std::string details)
{
    return {DialogType::Exception, platform::MessageKind::Information, std::move(caption), std::move(message),
            std::move(details), {}};
}

RecordedDialog RecordedDialog::saveFile(platform::SaveFileRequest request)
{
    return {DialogType::SaveFile, platform::MessageKind::Information, {}, {}, {}, std::move(request)};
}

void PrintTo(const RecordedDialog& dialog, std::ostream* out)
{
    *out << typeName(dialog.type);
    switch (dialog.type) {
    case DialogType::Message:
        *out << (dialog.kind == platform::MessageKind::Error ? " (error)" : " (information)") << " \""
             << dialog.caption << "\": \"" << dialog.text << "\"";
        break;
    case DialogType::Exception:
        *out << " \"" << dialog.caption << "\": \"" << dialog.text << "\"";
        break;
    case DialogType::SaveFile:
        *out << " \"" << dialog.request.title << "\", filter \"" << dialog.request.filter << "\", extension \""
             << dialog.request.defaultExtension << "\""
             << (dialog.request.confirmOverwrite ? ", asks before overwriting" : "");
        break;
    }
}

ScriptedDialogs::ScriptedDialogs() = default;

ScriptedDialogs::~ScriptedDialogs()
{
    for (const Answer& left : answers_)
        ADD_FAILURE() << "scripted answer left unused: " << typeName(left.type);
}

void ScriptedDialogs::acceptMessage()
{
    answers_.push_back({DialogType::Message, std::nullopt});
}

void ScriptedDialogs::acceptException()
{
    answers_.push_back({DialogType::Exception, std::nullopt});
}

void ScriptedDialogs::acceptSave(std::string fileName)
{
    answers_.push_back({DialogType::SaveFile, std::move(fileName)});
}

void ScriptedDialogs::cancelSave()
{
    answers_.push_back({DialogType::SaveFile, std::nullopt});
}

void ScriptedDialogs::showMessage(platform::MessageKind kind, const std::string& caption, const std::string& text)
{
    answer(RecordedDialog::message(kind, caption, text));
}

std::optional<std::string> ScriptedDialogs::saveFileName(const platform::SaveFileRequest& request)
{
    const std::optional<Answer> given = answer(RecordedDialog::saveFile(request));
    return given ? given->fileName : std::nullopt;
}

void ScriptedDialogs::showException(const std::string& caption, const std::string& message,
                                    const std::string& details)
{
    answer(RecordedDialog::exception(caption, message, details));
}

std::optional<ScriptedDialogs::Answer> ScriptedDialogs::answer(RecordedDialog dialog)
{
    const std::string shown = ::testing::PrintToString(dialog);
    const DialogType type = dialog.type;
    calls_.push_back(std::move(dialog));
    if (std::this_thread::get_id() != thread_)
        ADD_FAILURE() << shown << " asked for off the user-interface thread";
    if (answers_.empty()) {
        ADD_FAILURE() << "unscripted " << shown;
        return std::nullopt;
    }
    if (answers_.front().type != type) {
        ADD_FAILURE() << shown << " came where the script answers: " << typeName(answers_.front().type);
        return std::nullopt;
    }
    Answer given = std::move(answers_.front());
    answers_.pop_front();
    return given;
}

} // namespace test_support
