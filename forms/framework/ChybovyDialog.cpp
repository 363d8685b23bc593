#include "forms/framework/ChybovyDialog.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/ExceptionDetails.h"

namespace forms {

void ZobrazChybu(std::exception_ptr Chyba)
{
    platform::dialogs().showException(NazevProgramu, platform::exceptionMessage(Chyba), platform::exceptionDetails());
}

} // namespace forms
