#pragma once

#include <cstddef>
#include <vector>

#include "platform/report/ReportTemplate.h"
#include "platform/report/SheetFlow_p.h"
#include "platform/report/TextLines.h"

namespace platform {

class BandPlacer;
class ExpressionEvaluator;

// Prints stretched bands: their memos grow with their texts, the band with them, and a band
// taller than a sheet breaks across sheets.
class BandStretcher {
public:
    BandStretcher(const ExpressionEvaluator& evaluator, SheetFlow& flow, BandPlacer& placer)
        : evaluator_(evaluator), flow_(flow), placer_(placer)
    {
    }

    // Prints a stretched band: each of its memos that stretches takes the height of its text,
    // and the band grows to the tallest; then the memos, shapes and lines (but horizontal ones)
    // that stretch to the band's height take the band's final height. A band that does not fit
    // goes to a new sheet; one that does not fit on a sheet of its own breaks there, its memos
    // going on with their further lines at the top of the next sheets, where those that
    // stretch to the band's height reach the bottom of the band's part. Returns where the band
    // starts.
    SheetFlow::Position printStretched(const ReportBand& band, bool wide);

private:
    // A memo of a stretched band that grows with its text, set in lines.
    struct GrowingMemo {
        const MemoObject* memo = nullptr;
        std::vector<TextLine> lines;
        double lineHeight = 0;
        std::size_t printed = 0;

        double height(std::size_t count) const { return count * lineHeight + 2 * memo->gapY; }
    };

    // The next lines of a growing memo on one sheet, in a box of the height from the top.
    struct MemoPiece {
        GrowingMemo* growing = nullptr;
        std::size_t count = 0;
        double top = 0;
        double height = 0;
    };

    // The object of a stretched band reaching the height from the band's top when it stretches
    // to the band's height: a shape, or a line that is not horizontal.
    static ReportObject reachingDown(const ReportObject& object, double height);
    // The next `count` lines of the memo in a box of the height, as they were broken: a line
    // that does not end its paragraph ends with a line separator, so that it is justified as
    // in the whole memo.
    void addPiece(GrowingMemo& g, std::size_t count, double x, double y, double height);

    const ExpressionEvaluator& evaluator_;
    SheetFlow& flow_;
    BandPlacer& placer_;
};

} // namespace platform
