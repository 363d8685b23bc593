#include "platform/ui/Label.h"

#include <algorithm>

namespace platform {

Label::Label(const QString& text, QWidget* parent, const QRect& design, const QFont& font, bool wordWrap)
    : QLabel(text, parent)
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
    if (wordWrap())
        resize(width(), heightForWidth(width()));
    else
        resize(sizeHint());
    QWidget* window = parentWidget();
    if (window != nullptr && window->isWindow() && geometry().right() + 1 + x() > window->width())
        window->resize(std::max(window->width(), geometry().right() + 1 + x()), window->height());
}

} // namespace platform
