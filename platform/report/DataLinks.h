#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class ClientDataSet;

// The datasets a report reads, each under the alias that its template uses. Aliases are
// matched without regard to ASCII case. The datasets are not owned and must outlive the links.
class DataLinks {
public:
    // Binds the dataset under the alias. Raises ReportError "'X' není platný název komponenty"
    // for an alias that is not an identifier (a letter or "_", then letters, digits, "_") and
    // "Komponenta s názvem X již existuje" for an alias bound already. The dataset must not
    // be null.
    void add(const std::string& alias, ClientDataSet* dataSet);

    // The dataset bound under the alias; null when none is.
    ClientDataSet* find(std::string_view alias) const;
    // The datasets bound, in the order of binding.
    std::vector<ClientDataSet*> dataSets() const;

private:
    std::vector<std::pair<std::string, ClientDataSet*>> links_;
};

} // namespace platform
