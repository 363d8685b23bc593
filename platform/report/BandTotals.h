#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dataset/Variant.h"
#include "platform/report/ReportTemplate.h"

namespace platform {

class ExpressionEvaluator;

// A call of an aggregate function: "SUM(<Polozky."Cena">, MasterData1)", "COUNT(MasterData1)",
// with an optional third argument of flags, of which 2 keeps a running total.
struct AggregateCall {
    enum Function { Sum, Count, Avg, Min, Max } function = Sum;
    // The expression summed; empty for COUNT.
    std::string argument;
    std::string band;
    bool running = false;

    friend bool operator==(const AggregateCall&, const AggregateCall&) = default;
};

// The call whose name `name` ends at `pos` in `text`, its arguments in parentheses after it
// ("'" quotes; blanks around arguments trimmed); `pos` is moved past the ")". None when the name
// is not an aggregate or its arguments are not of the form above.
std::optional<AggregateCall> readAggregateCall(std::string_view name, std::string_view text, std::size_t& pos);

// The totals of the aggregate calls in the texts of a template's pages, kept as the layout
// prints its bands. A total belongs to the band whose text holds the call: it sums the rows of
// the data band that the call names printed since that band was printed last (a group
// footer's total is the group's, a page footer's the sheet's), except a running total.
class BandTotals {
public:
    explicit BandTotals(const std::vector<ReportPage>& pages);

    // A row of the band is printed: its values join the totals over that band. An argument
    // that cannot be evaluated leaves its total unknown until the total starts again.
    void addRow(const ReportBand& band, const ExpressionEvaluator& evaluator);
    // The band's texts are laid out from now until printed is called for it; bands printed in
    // between (those of a page break) come back to it.
    void showing(const ReportBand& band);
    // The band is printed: its totals start again.
    void printed(const ReportBand& band);

    // The total of the call in the band laid out now; none when it is unknown or the band
    // holds no such call.
    std::optional<Variant> value(const AggregateCall& call) const;

private:
    // Registers the aggregate calls in the texts of the band's memos.
    void collect(const ReportBand& band);

    struct Total {
        const ReportBand* owner = nullptr;
        AggregateCall call;
        Variant sum;
        std::int64_t count = 0;
        Variant least;
        Variant most;
        bool unknown = false;
    };

    std::vector<Total> totals_;
    // Innermost last.
    std::vector<const ReportBand*> showing_;
};

} // namespace platform
