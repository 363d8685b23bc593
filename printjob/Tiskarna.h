#pragma once

#include "printjob/TypPisma.h"
#include "platform/printer/Canvas.h"

#include <string>

namespace lentor {

// An output device of the print run: it lays the job out in a fixed character grid, with a
// position that moves by one cell per character and one line height per line, pages started
// only on request, and one of the seven font styles.
class ITiskarna {
public:
    virtual ~ITiskarna() = default;

    // The drawing surface of the current page.
    virtual platform::Canvas& GetCanvas() = 0;
    // Resolution in device units per inch.
    virtual int GetRozliseniX() const = 0;
    virtual int GetRozliseniY() const = 0;
    // The line height: GetRozliseniY × 12 div 72 (six lines per inch).
    virtual int GetVyskaPisma() const = 0;
    // Sets the cell width of the current font style.
    virtual void SetSirkaZnaku(int Sirka) = 0;
    // Begins the document: the first page is open, the fonts exist, the style is tpNormalni
    // and the position is at the top-left margin.
    virtual void ZacatekTisku() = 0;
    // Ends the document.
    virtual void KonecTisku() = 0;
    // Goes to the start of the next line.
    virtual void NovyRadek() = 0;
    // Goes to the top-left margin of a new page.
    virtual void NovaStranka() = 0;
    // Switches to the style; the style in force switches back to tpNormalni.
    virtual void NastavStyl(TTypPisma Pismo) = 0;
    // Draws the UTF-8 text at the position and moves it by one cell per UTF-16 code unit.
    virtual void TiskTextu(const std::string& Text) = 0;
    // The cell at the position; moves the position by one cell and draws nothing.
    virtual platform::Rect TiskMezery() = 0;
    // Draws "|" as text in the cell at the position, gives the cell and moves by one cell.
    virtual platform::Rect TiskSvisleCary() = 0;
};

} // namespace lentor
