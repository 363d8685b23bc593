#include "tests/support/ui/ModalAnswer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace test_support {

ModalAnswer::ModalAnswer(std::function<void(QWidget&)> act) : timer_(std::make_unique<QTimer>())
{
    timer_->setInterval(0);
    QObject::connect(timer_.get(), &QTimer::timeout, [this, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        timer_->stop();
        done_ = true;
        const QPointer<QWidget> shown(modal);
        act(*modal);
        if (shown && shown->isVisible()) {
            ADD_FAILURE() << shown->metaObject()->className() << " left open";
            shown->close();
        }
    });
    timer_->start();
}

ModalAnswer::~ModalAnswer()
{
    if (!done_)
        ADD_FAILURE() << "no modal widget was shown";
}

} // namespace test_support
