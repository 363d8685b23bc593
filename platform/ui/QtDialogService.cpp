#include "platform/ui/QtDialogService_p.h"

#include "platform/ui/DialogParent.h"
#include "platform/ui/UiApplication_p.h"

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
    const QMessageBox::Icon icon = kind == MessageKind::Information ? QMessageBox::Information : QMessageBox::Critical;
    QMessageBox box(icon, fromUtf8(caption), fromUtf8(text), QMessageBox::Ok, dialogParent());
    execDialog(box);
}

std::optional<std::string> QtDialogService::saveFileName(const SaveFileRequest& request)
{
    uiApplication();
    QFileDialog dialog(dialogParent(), fromUtf8(request.title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setDefaultSuffix(fromUtf8(request.defaultExtension));
    const std::string filter = qtNameFilter(request.filter);
    if (!filter.empty())
        dialog.setNameFilter(fromUtf8(filter));
    if (execDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return withDefaultExtension(dialog.selectedFiles().constFirst().toStdString(), request.defaultExtension);
}

void QtDialogService::showException(const std::string& caption, const std::string& message, const std::string& details)
{
    uiApplication();
    QMessageBox box(QMessageBox::Critical, fromUtf8(caption), fromUtf8(message), QMessageBox::Ok, dialogParent());
    box.setDetailedText(fromUtf8(details));
    execDialog(box);
}

} // namespace platform
