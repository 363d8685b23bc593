#pragma once

#include <string>
#include <vector>

namespace test_support {

// A word of a PDF page as `pdftotext -bbox` places it, in points from the top-left corner.
struct PdfWord {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// The words of one page (counted from 1), or of every page for 0, in pdftotext's order.
// A failing pdftotext is a test failure and gives no words.
std::vector<PdfWord> pdfWords(const std::string& pdf, int page = 0);

} // namespace test_support
