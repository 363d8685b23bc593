#pragma once

// Reading PDF files back with poppler's tools: pdftotext, pdfinfo, pdftoppm.

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/process/Process.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

namespace report_test {

// What the tool writes to its standard output for the file.
inline std::string toolOutput(const std::vector<std::string>& argv, const test_support::TempFolder& folder)
{
    const std::string out = (folder.path() / "tool.txt").string();
    std::vector<std::string> command = {"sh", "-c", "\"$@\" > \"$0\"", out};
    command.insert(command.end(), argv.begin(), argv.end());
    if (platform::runAndWait(command) != 0)
        throw std::runtime_error(argv[0] + " failed");
    return test_support::readBytes(out);
}

// The text of each page as pdftotext lays it out.
inline std::vector<std::string> pdfPages(const std::string& pdf, const test_support::TempFolder& folder)
{
    std::string text = toolOutput({PDFTOTEXT, "-layout", "-enc", "UTF-8", pdf, "-"}, folder);
    std::vector<std::string> pages;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
        pages.push_back(text.substr(start, end - start));
    return pages;
}

// The colour of a pixel of a binary PPM ("P6", maxval 255).
struct Pixel {
    int red, green, blue;
};

// A binary PPM ("P6", maxval 255) read once.
class Bitmap {
public:
    explicit Bitmap(const std::string& ppm)
    {
        std::istringstream in(ppm);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width_ >> height_ >> maxValue;
        in.get();
        if (magic != "P6" || maxValue != 255 || !in)
            throw std::runtime_error("not the expected PPM");
        pixels_ = ppm.substr(static_cast<std::size_t>(in.tellg()));
        if (pixels_.size() < 3 * static_cast<std::size_t>(width_) * height_)
            throw std::runtime_error("PPM too short");
    }

    Pixel at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            throw std::runtime_error("pixel outside the PPM");
        const std::size_t i = 3 * (static_cast<std::size_t>(y) * width_ + x);
        return {static_cast<unsigned char>(pixels_[i]), static_cast<unsigned char>(pixels_[i + 1]),
                static_cast<unsigned char>(pixels_[i + 2])};
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::string pixels_;
};

inline Pixel pixelAt(const std::string& ppm, int x, int y)
{
    return Bitmap(ppm).at(x, y);
}

} // namespace report_test
