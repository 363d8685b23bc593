#include "tests/support/ui/ModalWatch.h"

#include <QApplication>
#include <QWidget>

namespace test_support {

ModalWatch::ModalWatch()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown_.push_back(modal->metaObject()->className());
            modal->close();
        }
    });
    timer_.start(0);
}

} // namespace test_support
