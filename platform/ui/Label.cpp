#include "platform/ui/Label.h"

#include "platform/ui/FirstExposure.h"
#include "platform/ui/WindowPlacement.h"

#include <QPointer>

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
    if (inWindow) {
        widenWindow(*window);
        // The room above counts the window's frame only once the window is framed.
        if (!refitWhenFramed_) {
            refitWhenFramed_ = true;
            onFirstExposure(*window, [label = QPointer<Label>(this)] {
                if (label)
                    label->fit();
            });
        }
    }
}

void Label::widenWindow(QWidget& window)
{
    const int needed = geometry().right() + 1 + x();
    widensWindow_ = widensWindow_ || needed > window.width();
    if (!widensWindow_)
        return;
    // The window's minimum, which the window manager keeps too: a late report of the window's
    // earlier size, or a later request with it, cannot make it narrower again. Another label
    // may need more; the window only grows, up to the screen's width with its frame, where the
    // label has wrapped.
    int width = std::max(window.width(), needed);
    int minimum = std::max(window.minimumWidth(), needed);
    const int screen = availableScreenWidth(window) - (window.frameGeometry().width() - window.width());
    if (screen > 0) {
        width = std::min(width, screen);
        minimum = std::min(minimum, screen);
    }
    window.setMinimumWidth(minimum);
    window.resize(width, window.height());
}

} // namespace platform
