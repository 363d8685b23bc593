#include "platform/report/BandStretcher_p.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <variant>

#include "platform/report/BandPlacer_p.h"
#include "platform/report/BandTotals.h"
#include "platform/report/MemoHighlight.h"

namespace platform {

SheetFlow::Position BandStretcher::printStretched(const ReportBand& band, bool wide)
{
    placer_.totals().showing(band);
    std::vector<GrowingMemo> growing;
    double height = band.height;
    for (const ReportObject& object : band.objects) {
        const auto* memo = std::get_if<MemoObject>(&object);
        if (memo == nullptr || memo->stretchMode == StretchMode::None)
            continue;
        GrowingMemo g{memo,
                      textLines(placer_.memoText(*memo), memo->font, memo->box.width - 2 * memo->gapX, memo->wordWrap),
                      lineHeight(memo->font, memo->lineSpacing)};
        height = std::max(height, memo->box.top + g.height(g.lines.size()));
        growing.push_back(std::move(g));
    }
    flow_.breakBefore(band, std::min(height, flow_.limit() - flow_.bodyTop()), wide);
    const SheetFlow::Position start = flow_.position();
    const double bandTop = flow_.y();
    for (bool firstSheet = true;; firstSheet = false) {
        const double left = flow_.bandLeft(band, wide);
        std::vector<MemoPiece> pieces;
        double bottom = firstSheet ? bandTop + height : flow_.y();
        bool done = true;
        for (GrowingMemo& g : growing) {
            const std::size_t remaining = g.lines.size() - g.printed;
            if (remaining == 0 && !firstSheet)
                continue;
            const double top = firstSheet ? bandTop + g.memo->box.top : flow_.y();
            const double room = flow_.limit() - top - 2 * g.memo->gapY;
            std::size_t fit = room > 0 ? static_cast<std::size_t>(std::floor(room / g.lineHeight + 1e-9)) : 0;
            if (fit == 0 && top <= flow_.bodyTop())
                fit = 1;
            const std::size_t count = std::min(fit, remaining);
            const bool last = count == remaining;
            double pieceHeight = g.height(count);
            if (last && firstSheet)
                pieceHeight = std::max(pieceHeight, g.memo->box.height);
            if (count > 0 || last)
                pieces.push_back({&g, count, top, pieceHeight});
            done = done && last;
        }
        // The band's part on a sheet it breaks across ends at the sheet's bottom.
        if (!done)
            bottom = std::min(bottom, flow_.limit());
        for (const MemoPiece& piece : pieces)
            bottom = std::max(bottom, piece.top + piece.height);
        if (firstSheet) {
            for (const ReportObject& object : band.objects) {
                const auto* memo = std::get_if<MemoObject>(&object);
                if (!std::ranges::any_of(growing, [&](const GrowingMemo& g) { return g.memo == memo; }))
                    placer_.addObject(reachingDown(object, bottom - bandTop), left, bandTop);
            }
        }
        for (const MemoPiece& piece : pieces) {
            const bool toBottom = piece.growing->memo->stretchMode == StretchMode::MaxHeight;
            addPiece(*piece.growing, piece.count, left + piece.growing->memo->box.left, piece.top,
                     toBottom ? std::max(piece.height, bottom - piece.top) : piece.height);
        }
        if (done) {
            flow_.setY(bottom);
            flow_.reached();
            placer_.totals().printed(band);
            return start;
        }
        flow_.breakFlow(band, wide);
    }
}

ReportObject BandStretcher::reachingDown(const ReportObject& object, double height)
{
    ReportObject result = object;
    const auto stretch = [height](auto& o) {
        if (o.stretchMode == StretchMode::MaxHeight)
            o.box.height = std::max(o.box.height, height - o.box.top);
    };
    if (auto* shape = std::get_if<ShapeObject>(&result))
        stretch(*shape);
    else if (auto* line = std::get_if<LineObject>(&result);
             line && line->box.height > 0 && (line->diagonal || line->box.height > std::abs(line->box.width)))
        stretch(*line);
    return result;
}

void BandStretcher::addPiece(GrowingMemo& g, std::size_t count, double x, double y, double height)
{
    std::string text;
    for (std::size_t i = g.printed; i < g.printed + count; ++i) {
        const TextLine& line = g.lines[i];
        text += line.text;
        if (!line.paragraphEnd)
            text += "\u2028";
        else if (i + 1 < g.printed + count)
            text += '\n';
    }
    g.printed += count;
    MemoObject piece = *g.memo;
    piece.box.height = height;
    piece.wordWrap = false;
    placer_.addMemo(highlighted(piece, evaluator_), x, y, text);
}
} // namespace platform
