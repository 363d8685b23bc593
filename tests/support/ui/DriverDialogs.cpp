#include "tests/support/ui/DriverDialogs.h"

#include "platform/ui/UiError.h"

#include <QCoreApplication>
#include <QFile>
#include <QLatin1Char>
#include <QTextStream>
#include <QThread>

#include <utility>

namespace test_support {

namespace {

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// As the program's own dialogs do, the answers refuse a call from another thread.
void requireUiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread())
        throw platform::UiError("Uživatelské rozhraní lze použít jen z jeho vlákna");
}

} // namespace

DriverEventLog::DriverEventLog(QString folder) : folder_(std::move(folder)) {}

void DriverEventLog::write(const QStringList& fields) const
{
    QFile file(folder_ + QStringLiteral("/events.txt"));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QString line = fields.join(QLatin1Char('\t'));
    line.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    QTextStream(&file) << line << '\n';
}

DriverDialogs::DriverDialogs(const DriverEventLog& log, std::function<void()> shown)
    : log_(log), shown_(std::move(shown))
{
}

void DriverDialogs::showMessage(platform::MessageKind kind, const std::string& caption, const std::string& message)
{
    requireUiThread();
    const QString kindName =
        kind == platform::MessageKind::Error ? QStringLiteral("Error") : QStringLiteral("Information");
    log_.write({QStringLiteral("message"), kindName, text(caption), text(message)});
    if (shown_)
        shown_();
}

std::optional<std::string> DriverDialogs::saveFileName(const platform::SaveFileRequest& request)
{
    requireUiThread();
    log_.write({QStringLiteral("save"), text(request.title), text(request.filter), text(request.defaultExtension)});
    ++saves_;
    return (log_.folder() + QStringLiteral("/save-%1.").arg(saves_) + text(request.defaultExtension)).toStdString();
}

void DriverDialogs::showException(const std::string& caption, const std::string& message, const std::string& details)
{
    requireUiThread();
    QStringList headings;
    for (const QString& line : text(details).split(QLatin1Char('\n')))
        if (line.endsWith(QLatin1Char(':')))
            headings << line.chopped(1);
    log_.write({QStringLiteral("exception"), text(caption), text(message), headings.join(QLatin1Char(','))});
    if (shown_)
        shown_();
}

} // namespace test_support
