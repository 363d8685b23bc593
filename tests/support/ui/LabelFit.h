#pragma once

#include <QWidget>

namespace test_support {

// Checks, with a test failure naming the label, that every label of the window shows its
// whole text: a label that is not word-wrapped is at least as wide and as high as its text in
// its font, a word-wrapped one as high as its text wrapped to its width; and each label lies
// inside its parent, and the parent inside the window.
void expectLabelsShowTheirText(const QWidget& window);

} // namespace test_support
