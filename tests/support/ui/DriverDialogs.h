#pragma once

// The dialog-answering core of the test drivers: Qt generic plugins loaded into a real
// program (tests/forms/e2e/driver, tests/mailer/driver) that play its user. Each plugin
// compiles this source itself and takes the ui layer's functions from the program.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/DialogService.h"

namespace test_support {

// The events of a driver: <folder>/events.txt, one line per event, its fields separated by
// tabs, a line end inside a field written "\n". A line that cannot be written is dropped.
class DriverEventLog {
public:
    explicit DriverEventLog(QString folder);

    const QString& folder() const { return folder_; }

    void write(const QStringList& fields) const;

private:
    QString folder_;
};

// Answers every dialog of the program while it lives, in place of the real ones, and writes
// one line per dialog to the log:
//   message <Information or Error> <caption> <text>
//   exception <caption> <message> <the headings of the details part, separated by ",">
//   save <title> <filter> <default extension>   answered with <folder>/save-N.<extension>
// After a message box or an exception dialog it calls `shown` (when given). A call from a
// thread other than the application's raises platform::UiError, as the real dialogs do.
class DriverDialogs final : public platform::DialogService {
public:
    DriverDialogs(const DriverEventLog& log, std::function<void()> shown = {});

    void showMessage(platform::MessageKind kind, const std::string& caption, const std::string& text) override;
    std::optional<std::string> saveFileName(const platform::SaveFileRequest& request) override;
    void showException(const std::string& caption, const std::string& message,
                       const std::string& details) override;

private:
    const DriverEventLog& log_;
    std::function<void()> shown_;
    int saves_ = 0;
    platform::ScopedDialogService installed_{*this};
};

} // namespace test_support
