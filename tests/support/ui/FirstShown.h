#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace test_support {

// Watches the whole application for the first showing of the window of that object name, and
// hands the window to `start`, once, after the window's own set-up: the set-up that the window
// runs when it is first shown or activated, whichever comes first, whether or not the desktop
// activates it.
class FirstShown : public QObject {
public:
    FirstShown(QString windowName, std::function<void(QWidget*)> start);

    // The window, once shown.
    QWidget* window() const { return window_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QString windowName_;
    std::function<void(QWidget*)> start_;
    QPointer<QWidget> window_;
};

} // namespace test_support
