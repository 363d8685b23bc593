#include "platform/ui/Clipboard.h"

#include "platform/ui/UiApplication_p.h"

#include <QApplication>
#include <QClipboard>

namespace platform {

void setClipboardText(const std::string& text)
{
    uiApplication().clipboard()->setText(QString::fromStdString(text));
}

std::string clipboardText()
{
    return uiApplication().clipboard()->text().toStdString();
}

} // namespace platform
