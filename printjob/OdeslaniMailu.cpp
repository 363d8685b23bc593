#include "printjob/OdeslaniMailu.h"

#include "printjob/InfoPDF.h"
#include "platform/mail/Mail.h"

namespace lentor {

void TOdeslaniMailu::Execute()
{
    const platform::MailMessage Zprava{FInfoPDF.Mail, FInfoPDF.Subjekt, FInfoPDF.TeloMailu, FInfoPDF.CestaSouborPDF()};
    if (FInfoPDF.IsDialog)
        platform::composeMail(Zprava);
    else
        platform::sendMail(Zprava);
}

} // namespace lentor
