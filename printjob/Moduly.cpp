#include "printjob/Moduly.h"

#include "printjob/InfoPDF.h"
#include "printjob/OdeslaniMailu.h"
#include "platform/module/SharedModule.h"

namespace lentor {

// Each module beside the program (the file names LENTOR_XML and LENTOR_POSTA come from the
// build) is loaded at its first call and kept to the end of the process.

void TInfoPDF::PrectiXMLSoubor(const std::string& SouborXML)
{
    if (SouborXML.empty())
        return;
    static const platform::SharedModule Modul = platform::SharedModule::ofProgram(LENTOR_XML);
    Modul.function<TPrectiXML>(kPrectiXML)(*this, SouborXML);
}

void TOdeslaniMailu::Execute()
{
    static const platform::SharedModule Modul = platform::SharedModule::ofProgram(LENTOR_POSTA);
    Modul.function<TOdesliMail>(kOdesliMail)(FInfoPDF);
}

} // namespace lentor
