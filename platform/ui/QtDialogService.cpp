#include "platform/ui/QtDialogService_p.h"

#include "platform/ui/DialogParent.h"
#include "platform/ui/UiApplication_p.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace platform {

namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// A message box at least as wide as a window manager's title bar needs to show the whole
// caption: the caption in bold beside the bar's icon and its three buttons, each about as wide
// as the bar is high, with a margin as wide at each end. Qt sizes a box by its text alone; the
// width is given to its button row before Qt sizes the box at showing, so that the box is
// mapped at its final size and no later resize races the window manager's placing.
class MessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        const bool placed = testAttribute(Qt::WA_Moved) || event->spontaneous();
        const int before = width();
        reserveCaptionWidth();
        QMessageBox::showEvent(event);
        if (width() != before && !placed)
            adjustPosition(parentWidget());
    }

private:
    void reserveCaptionWidth()
    {
        auto* buttons = findChild<QDialogButtonBox*>();
        if (buttons == nullptr || layout() == nullptr)
            return;
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const QFontMetrics metrics(font);
        const int barHeight = metrics.height() + 6;
        int needed = metrics.horizontalAdvance(windowTitle()) + 6 * barHeight;
        if (const QScreen* shownOn = screen())
            needed = std::min(needed, shownOn->availableGeometry().width());
        const QMargins margins = layout()->contentsMargins();
        buttons->setMinimumWidth(std::max(0, needed - margins.left() - margins.right()));
    }
};

} // namespace

void QtDialogService::showMessage(MessageKind kind, const std::string& caption, const std::string& text)
{
    uiApplication();
    const QMessageBox::Icon icon = kind == MessageKind::Information ? QMessageBox::Information : QMessageBox::Critical;
    MessageBox box(icon, fromUtf8(caption), fromUtf8(text), QMessageBox::Ok, dialogParent());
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
    if (!request.proposedName.empty())
        dialog.selectFile(fromUtf8(request.proposedName));
    if (execDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return withDefaultExtension(dialog.selectedFiles().constFirst().toStdString(), request.defaultExtension);
}

void QtDialogService::showException(const std::string& caption, const std::string& message, const std::string& details)
{
    uiApplication();
    MessageBox box(QMessageBox::Critical, fromUtf8(caption), fromUtf8(message), QMessageBox::Ok, dialogParent());
    box.setDetailedText(fromUtf8(details));
    execDialog(box);
}

} // namespace platform
