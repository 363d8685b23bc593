#include "platform/ui/QtDialogService_p.h"

#include "platform/ui/UiApplication_p.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace platform {

namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

void QtDialogService::showMessage(MessageKind kind, const std::string& caption, const std::string& text)
{
    uiApplication();
    const QMessageBox::Icon icon =
        kind == MessageKind::Information ? QMessageBox::Information : QMessageBox::Critical;
    QMessageBox box(icon, fromUtf8(caption), fromUtf8(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

std::optional<std::string> QtDialogService::saveFileName(const SaveFileRequest& request)
{
    uiApplication();
    QFileDialog dialog(QApplication::activeWindow(), fromUtf8(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setDefaultSuffix(fromUtf8(request.defaultExtension));
    const std::string filter = qtNameFilter(request.filter);
    if (!filter.empty())
        dialog.setNameFilter(fromUtf8(filter));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return withDefaultExtension(dialog.selectedFiles().constFirst().toStdString(), request.defaultExtension);
}

void QtDialogService::showException(const std::string& caption, const std::string& message,
                                    const std::string& details)
{
    uiApplication();
    QMessageBox box(QMessageBox::Critical, fromUtf8(caption), fromUtf8(message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDetailedText(fromUtf8(details));
    box.exec();
}

} // namespace platform
