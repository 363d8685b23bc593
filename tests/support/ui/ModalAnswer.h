#pragma once

#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace test_support {

// Acts on the next modal widget (message box, dialog) as soon as its event loop runs: looks
// at it and closes it. A widget that the act leaves open is closed and fails the test; so
// does the object's end when no modal widget has come.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget&)> act);
    ~ModalAnswer();
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

private:
    std::unique_ptr<QTimer> timer_;
    bool done_ = false;
};

} // namespace test_support
