#include "platform/ui/Label.h"

#include "platform/ui/WindowPlacement.h"

#include <algorithm>

namespace platform {

Label::Label(const QString& text, QWidget* parent, const QRect& design, const QFont& font, bool wordWrap)
    : QLabel(text, parent), designWordWrap_(wordWrap)
{
    setFont(font);
    setWordWrap(wordWrap);
    setGeometry(design);
    fit();
}

void Label::setCaption(const QString& text)
{
    setText(text);
    fit();
}

void Label::fit()
{
    QWidget* window = parentWidget();
    const bool inWindow = window != nullptr && window->isWindow();
    if (designWordWrap_) {
        resize(width(), heightForWidth(width()));
    } else {
        setWordWrap(false);
        resize(sizeHint());
        // The room on the screen for the label with its margins on both sides.
        const int room = inWindow
            ? availableScreenWidth(*window) - (window->frameGeometry().width() - window->width()) - 2 * x()
            : 0;
        if (room > 0 && width() > room) {
            setWordWrap(true);
            resize(room, heightForWidth(room));
        }
    }
    if (inWindow && geometry().right() + 1 + x() > window->width())
        window->resize(std::max(window->width(), geometry().right() + 1 + x()), window->height());
}

} // namespace platform
