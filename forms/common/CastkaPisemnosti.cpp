#include "forms/common/CastkaPisemnosti.h"

#include <algorithm>

#include "platform/format/FormatSettings.h"
#include "platform/format/NumberText.h"

namespace forms {

namespace {

const platform::FormatSettings& NastaveniPisemnosti()
{
    static const platform::FormatSettings nastaveni = [] {
        platform::FormatSettings pisemnosti = platform::regionalSettings();
        pisemnosti.decimalSeparator = '.';
        return pisemnosti;
    }();
    return nastaveni;
}

} // namespace

std::string CastkaPisemnosti(platform::Currency Castka)
{
    return Castka.toString(NastaveniPisemnosti());
}

std::string CisloPisemnosti(double Cislo)
{
    return platform::floatToStr(Cislo, NastaveniPisemnosti());
}

std::string TextCastkyPisemnosti(std::string_view Text)
{
    std::string text(Text);
    std::replace(text.begin(), text.end(), platform::regionalSettings().decimalSeparator,
                 NastaveniPisemnosti().decimalSeparator);
    return text;
}

} // namespace forms
