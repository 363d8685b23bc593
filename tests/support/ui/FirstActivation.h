#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace test_support {

// Watches the whole application for the first activation of the window of that object name;
// once the window's own handling of the event is done, hands the window to `start`, once.
class FirstActivation : public QObject {
public:
    FirstActivation(QString windowName, std::function<void(QWidget*)> start);

    // The window, after its first activation.
    QWidget* window() const { return window_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QString windowName_;
    std::function<void(QWidget*)> start_;
    QPointer<QWidget> window_;
};

} // namespace test_support
