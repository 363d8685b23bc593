#pragma once

// The fixture of the tests that export templates to PDF and read them back with poppler:
// pdftotext for the texts and the words' boxes, pdfinfo for the sheets, pdftoppm for pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dataset/DataPacket.h"
#include "platform/process/Process.h"
#include "platform/report/DataLinks.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/TemplateLoader.h"
#include "tests/platform/report/PdfTools.h"
#include "tests/platform/report/ReportTestData.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ui/UiApplicationTest.h"

namespace report_test {

// A word as pdftotext -bbox places it, in points from the page's top left corner.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// The non-blank lines of a page's text, trimmed.
inline std::vector<std::string> textLines(const std::string& page)
{
    std::vector<std::string> result;
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos)
            result.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
    }
    return result;
}

class DesignPdfTest : public test_support::UiApplicationTest {
protected:
    // The template's pages (report page elements) exported to a PDF file; its path.
    std::string exportTemplate(const std::string& pages)
    {
        const platform::ReportTemplate t =
            platform::parseTemplate("<?xml version=\"1.0\"?><TfrxReport>" + pages + "</TfrxReport>", "navrh.fr3");
        const std::string pdf = (folder.path() / "navrh.pdf").string();
        platform::exportPdf(platform::layoutReport(t, links, platform::DateTime()), pdf);
        return pdf;
    }

    // One page of the size in millimetres without margins, so that a page unit is a pixel of
    // the 96 dpi rendering from the paper's corner.
    std::string exportPage(const std::string& content, int width = 100, int height = 100)
    {
        return exportTemplate("<TfrxReportPage Name=\"Page1\" PaperWidth=\"" + std::to_string(width)
                              + "\" PaperHeight=\"" + std::to_string(height)
                              + "\" LeftMargin=\"0\" RightMargin=\"0\" TopMargin=\"0\" BottomMargin=\"0\">" + content
                              + "</TfrxReportPage>");
    }

    std::vector<std::string> pages(const std::string& pdf) { return pdfPages(pdf, folder); }

    int sheets(const std::string& pdf)
    {
        std::smatch m;
        const std::string info = toolOutput({PDFINFO, pdf}, folder);
        return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : -1;
    }

    // Sheet `n` (from 1) rendered at 96 dpi as a PPM.
    Bitmap render(const std::string& pdf, int n = 1)
    {
        const std::string base = (folder.path() / ("list" + std::to_string(n))).string();
        const std::string page = std::to_string(n);
        if (platform::runAndWait({PDFTOPPM, "-r", "96", "-f", page, "-l", page, "-singlefile", pdf, base}) != 0)
            throw std::runtime_error("pdftoppm failed");
        return Bitmap(test_support::readBytes(base + ".ppm"));
    }

    // The words of each sheet with their boxes.
    std::vector<std::vector<Word>> words(const std::string& pdf)
    {
        const std::string html = toolOutput({PDFTOTEXT, "-bbox", "-enc", "UTF-8", pdf, "-"}, folder);
        std::vector<std::vector<Word>> result;
        const std::regex word(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        std::size_t start = 0;
        for (std::size_t at; (at = html.find("<page ", start)) != std::string::npos; start = at + 1) {
            const std::size_t end = html.find("</page>", at);
            const std::string page = html.substr(at, end - at);
            std::vector<Word>& list = result.emplace_back();
            for (std::sregex_iterator it(page.begin(), page.end(), word), last; it != last; ++it)
                list.push_back(
                    {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
        }
        return result;
    }

    // A dataset bound as "D".
    void table(const platform::DataPacket& packet)
    {
        openTable(data, packet);
        links.add("D", &data);
    }

    // The dataset of an XML data packet bound as "D".
    void packetTable(const std::string& xml) { table(platform::readPacket(xml, "data.xml")); }

    platform::ClientDataSet data;
    platform::DataLinks links;
    test_support::TempFolder folder;
};

// Colours within rounding of the rasteriser.
inline ::testing::AssertionResult near(const Bitmap& ppm, int x, int y, Pixel expected, int tolerance = 8)
{
    const Pixel p = ppm.at(x, y);
    if (std::abs(p.red - expected.red) <= tolerance && std::abs(p.green - expected.green) <= tolerance
        && std::abs(p.blue - expected.blue) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << p.red << " " << p.green << " "
                                         << p.blue;
}

// How many pixels of the rectangle the test accepts.
inline int count(const Bitmap& ppm, int left, int top, int right, int bottom, bool (*accept)(Pixel))
{
    int result = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            result += accept(ppm.at(x, y));
    return result;
}

inline bool dark(Pixel p)
{
    return p.red < 110 && p.green < 110 && p.blue < 110;
}

inline bool whiteish(Pixel p)
{
    return p.red > 235 && p.green > 235 && p.blue > 235;
}

inline constexpr Pixel white{255, 255, 255};
inline constexpr Pixel red{255, 0, 0};
inline constexpr Pixel green{0, 255, 0};
inline constexpr Pixel blue{0, 0, 255};

} // namespace report_test
