#include "Knihovny/QelPDF/PdfFont.h"

#include "Knihovny/QelPDF/PdfDictionary.h"
#include "Knihovny/QelPDF/PdfXref.h"

namespace qelpdf {

TPdfFont::TPdfFont(TPdfXref& AXref, std::string AName) : fName(std::move(AName))
{
    SetData(&AXref.AddObject(std::make_unique<TPdfDictionary>(&AXref)));
}

std::uint16_t TPdfFont::GetAnsiCharWidth(std::string_view, std::size_t) const
{
    return 0;
}

std::uint16_t TPdfFontWinAnsi::GetAnsiCharWidth(std::string_view AText, std::size_t APos) const
{
    const auto byte = APos < AText.size() ? static_cast<unsigned char>(AText[APos]) : 0;
    if (byte < 32 || fWinAnsiWidth.empty())
        return fDefaultWidth;
    return fWinAnsiWidth[byte - 32];
}

TPdfFontType1::TPdfFontType1(TPdfXref& AXref, std::string AName, const std::int16_t* WidthArray)
    : TPdfFontWinAnsi(AXref, std::move(AName))
{
    TPdfDictionary& font = *Data();
    font.AddItem("Type", "Font");
    font.AddItem("Subtype", "Type1");
    font.AddItem("Encoding", "WinAnsiEncoding");
    font.AddItem("FirstChar", 32);
    font.AddItem("LastChar", 255);
    font.AddItem("BaseFont", std::string_view(fName));
    fFirstChar = 32;
    fLastChar = 255;
    if (WidthArray) {
        fAscent = WidthArray[0];
        fDescent = WidthArray[1];
        fWinAnsiWidth.assign(WidthArray + 2, WidthArray + 226);
    } else {
        fDefaultWidth = 600;
        fAscent = 833;
        fDescent = -300;
        fWinAnsiWidth.assign(224, fDefaultWidth);
    }
}

} // namespace qelpdf
