#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dataset/Variant.h"
#include "platform/report/ReportTemplate.h"

namespace platform {

class ExpressionEvaluator;

// A call of an aggregate function: "SUM(<Polozky."Cena">, MasterData1)", "COUNT(MasterData1)",
// with an optional third argument of flags, of which 2 keeps a running total; or without the
// band: "SUM(<Polozky."Cena">)", "COUNT()", "COUNT". A band argument that is empty or a number
// names none, and empty flags are none: "SUM(<x>, 0, 0)", "COUNT(MasterData1,)".
struct AggregateCall {
    enum Function { Sum, Count, Avg, Min, Max } function = Sum;
    // The expression summed; empty for COUNT.
    std::string argument;
    // Empty: the data band of the band holding the call (BandTotals::takeRowsOf).
    std::string band;
    bool running = false;

    friend bool operator==(const AggregateCall&, const AggregateCall&) = default;
};

// The call whose name `name` ends at `pos` in `text`, its arguments in parentheses after it
// ("'" quotes; blanks around arguments trimmed); `pos` is moved past the ")" (COUNT may have no
// parentheses). None when the name is not an aggregate or its arguments are not of the form above.
std::optional<AggregateCall> readAggregateCall(std::string_view name, std::string_view text, std::size_t& pos);

// The totals of the aggregate calls in the expressions of a template's bands, kept as the layout
// prints them. A total belongs to the band whose expression holds the call (in a memo's text or
// highlight, a data band's filter, a group's condition, or a report variable that one of them
// names): it sums the rows of the data band that the call names printed since that band was
// printed last (a group footer's total is the group's, a page footer's the sheet's), except a
// running total. A call that names no data band sums the rows of the data bands that the band
// holding it takes rows of.
class BandTotals {
public:
    explicit BandTotals(const ReportTemplate& report);

    // The aggregates of the band that name no data band take the rows of `data` (a footer's or
    // a group footer's data band, the report summary's master data bands); a band that takes
    // the rows of none leaves them unknown.
    void takeRowsOf(const ReportBand& band, const ReportBand& data);

    // A row of the band is printed: its values join the totals over that band. An argument
    // that cannot be evaluated leaves its total unknown until the total starts again.
    void addRow(const ReportBand& band, const ExpressionEvaluator& evaluator);
    // The band's texts are laid out (or its filter or condition evaluated) from now until printed
    // (or evaluated) is called for it; bands printed in between (those of a page break) come back
    // to it.
    void showing(const ReportBand& band);
    // The band is printed: its totals start again.
    void printed(const ReportBand& band);
    // The band's filter or condition was evaluated between showing and this: back to the band
    // laid out before, the band's totals going on.
    void evaluated(const ReportBand& band);

    // The total of the call in the band laid out now; none when it is unknown or the band
    // holds no such call.
    std::optional<Variant> value(const AggregateCall& call) const;

private:
    // The variables' places by their names in small letters.
    using VariableNames = std::unordered_map<std::string, std::size_t>;

    // Registers the aggregate calls in the band's expressions and in those of the variables they
    // name.
    void collect(const ReportBand& band, const std::vector<ReportVariable>& variables, const VariableNames& names);
    // Registers for the band the aggregate calls in the expression, giving readVariable each
    // other name it holds.
    void collect(const ReportBand& band, std::string_view expression,
                 const std::function<void(std::string_view)>& readVariable);

    struct Total {
        const ReportBand* owner = nullptr;
        AggregateCall call;
        Variant sum;
        std::int64_t count = 0;
        Variant least;
        Variant most;
        bool unknown = false;
    };

    bool rowsOf(const ReportBand& band, const ReportBand& data) const;

    std::vector<Total> totals_;
    // The bands whose aggregates without a data band take the rows of the second.
    std::vector<std::pair<const ReportBand*, const ReportBand*>> dataBands_;
    // Innermost last.
    std::vector<const ReportBand*> showing_;
};

} // namespace platform
