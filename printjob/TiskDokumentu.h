#pragma once

#include "printjob/CtecRadku.h"
#include "printjob/InfoPDF.h"
#include "printjob/ParserZnacekSymbolu.h"
#include "printjob/PrParamTisku.h"
#include "printjob/Tiskarna.h"
#include "printjob/TiskSymbolu.h"

#include <memory>
#include <string>
#include <string_view>

namespace lentor {

// The print-job driver: opens the output device, reads the print job line by line, cuts the
// lines at their marks and hands text, styles, box-drawing symbols, line ends and page ends
// to the device.
class TTiskDokumentu {
public:
    // Takes the run's parameters and reads the PDF-info XML when one is named. Raises what
    // TInfoPDF::PrectiXMLSoubor raises.
    explicit TTiskDokumentu(const TPrParamTisku& Prepravka);

    // Prints the whole job: opens the device (the first page is open then), reads the job
    // file, prints every line and ends the device. Raises platform::FileError when the job
    // cannot be read, EChyba "Chybne kodovani" for an encoding letter other than "K" and "L"
    // (at the first line), and what the device raises; the device is not ended then.
    void Tisk();
    // Prints the bytes of a print job line by line on a device that is begun; the device is
    // not ended. Raises EChyba "Chybne kodovani" as Tisk does, and what the device raises.
    void TiskObsahu(std::string_view Obsah, ITiskarna& Tiskarna);
    // The same for the lines of a reader; raises also what the reader's source raises.
    void TiskObsahu(TCtecRadku& Ctec, ITiskarna& Tiskarna);

private:
    void OtevriVystup();
    void TiskRadku(std::string Radek, ITiskarna& Tiskarna, TiskSymbolu& Symboly);
    void TiskCasti(std::string_view Cast, ITiskarna& Tiskarna);

    TInfoPDF FInfoPDF;
    std::string FSoubor;
    TParserZnacekSymbolu FSpravaSymbolu;
    std::unique_ptr<ITiskarna> FTiskarna;
    std::string FIDTiskarny;
    char FKodovani;
};

} // namespace lentor
