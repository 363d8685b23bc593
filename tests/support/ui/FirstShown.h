#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace test_support {

// Watches the whole application for the first showing of the window of that object name, and
// hands the window to `start`, once, after the window's own set-up: the set-up that the window
// runs when it is first shown, exposed (on the screen, framed under a window manager) or
// activated, whichever comes first, whether or not the desktop activates it.
class FirstShown : public QObject {
public:
    FirstShown(QString windowName, std::function<void(QWidget*)> start);

    // The window, once shown.
    QWidget* window() const { return window_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // Hands the window to `start` after the calls queued so far, once both the showing and the
    // first exposure have done so.
    void startAfterQueued();

    QString windowName_;
    std::function<void(QWidget*)> start_;
    QPointer<QWidget> window_;
    bool exposed_ = false;
    int handOffs_ = 0;
};

} // namespace test_support
