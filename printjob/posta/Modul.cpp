#include "printjob/Moduly.h"
#include "printjob/OdeslaniMailu.h"

#include <type_traits>

// The entry of the module that holds Lentor's mail.
extern "C" __attribute__((visibility("default"))) void lentor_odesli_mail(const lentor::TInfoPDF& Info)
{
    lentor::TOdeslaniMailu(Info).Execute();
}

static_assert(std::is_same_v<decltype(lentor_odesli_mail), lentor::TOdesliMail>);
