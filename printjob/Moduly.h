#pragma once

#include <string>

namespace lentor {

struct TInfoPDF;

// The entries of Lentor's modules LentorXML (the PDF-info XML, through libxml2) and LentorPosta
// (the mail, through GMime), so that a run which reads no such XML and mails nothing loads
// neither library. Lentor links Moduly.cpp, whose TInfoPDF::PrectiXMLSoubor and
// TOdeslaniMailu::Execute load the module and call its entry; the modules and the tests link
// the libraries printjob_xml and printjob_posta, which do the work themselves.
using TPrectiXML = void(TInfoPDF& Info, const std::string& SouborXML);
using TOdesliMail = void(const TInfoPDF& Info);
inline constexpr const char* kPrectiXML = "lentor_precti_xml";
inline constexpr const char* kOdesliMail = "lentor_odesli_mail";

} // namespace lentor
