#pragma once

#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

namespace platform {

// A label that shows its whole text, as the labels of the programs' designs grow to fit their
// caption: one that is not word-wrapped takes the size of its text from its design position;
// a word-wrapped one keeps its design width and takes the height its text needs. A label that
// then reaches past its window's right edge widens the window, keeping its left margin on the
// right as well, up to the width of the screen's available area: a label that is not
// word-wrapped and would need more wraps its words within that width.
class Label : public QLabel {
public:
    Label(const QString& text, QWidget* parent, const QRect& design, const QFont& font, bool wordWrap = false);

    // Sets the text and fits the label to it.
    void setCaption(const QString& text);

private:
    void fit();
    // Makes the window at least as wide as the label needs, once the label has needed more
    // than the window's width.
    void widenWindow(QWidget& window);

    bool designWordWrap_;
    bool widensWindow_ = false;
    bool refitWhenFramed_ = false;
};

} // namespace platform
