#pragma once

class QDialog;
class QWidget;

namespace platform {

// The window that a dialog about to be shown belongs to: the modal dialog in front, else the
// active window, else the program's window that is shown; null when no window is shown. On a
// desktop that activates no window the program's window is none of the first two.
QWidget* dialogParent();

// Runs the dialog modally (QDialog::exec) and, once it has closed, asks the desktop to
// activate the window of its parent again, so that the focus goes back where it was even
// where no window manager hands it on. Returns the dialog's result.
int execDialog(QDialog& dialog);

} // namespace platform
