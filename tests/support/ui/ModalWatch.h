#pragma once

#include <QTimer>

#include <string>
#include <vector>

namespace test_support {

// Closes every modal widget that opens while it lives (a preview that should not be there),
// noting its class.
class ModalWatch {
public:
    ModalWatch();

    const std::vector<std::string>& shown() const { return shown_; }

private:
    QTimer timer_;
    std::vector<std::string> shown_;
};

} // namespace test_support
