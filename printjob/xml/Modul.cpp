#include "printjob/InfoPDF.h"
#include "printjob/Moduly.h"

#include <type_traits>

// The entry of the module that holds Lentor's reading of the PDF-info XML.
extern "C" __attribute__((visibility("default"))) void lentor_precti_xml(lentor::TInfoPDF& Info,
                                                                         const std::string& SouborXML)
{
    Info.PrectiXMLSoubor(SouborXML);
}

static_assert(std::is_same_v<decltype(lentor_precti_xml), lentor::TPrectiXML>);
