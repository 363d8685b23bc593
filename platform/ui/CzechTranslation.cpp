#include "platform/ui/CzechTranslation_p.h"

#include <QCoreApplication>
#include <QLibraryInfo>

#include <array>
#include <cstring>

namespace platform {

namespace {

struct Text {
    const char* context;
    const char* english;
    const char* czech;
};

constexpr std::array missingTexts = {
    Text{"QAbstractFileIconProvider", "Folder", "Složka"},
    Text{"QAbstractFileIconProvider", "Drive", "Jednotka"},
    Text{"QPrintDialog", "Invalid Pages Definition", "Chybně zadané strany"},
    Text{"QPrintDialog",
         "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges "
         "and make sure ranges do not intersect with each other.",
         "%1 nemá správný tvar. Strany a rozsahy oddělte čárkou „,“, rozsah zadejte pomlčkou „-“ a dbejte, aby se "
         "rozsahy nepřekrývaly."},
    Text{"QPrintDialog", "Duplex Settings Conflicts", "Nastavení oboustranného tisku si odporuje"},
    Text{"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
         "Nastavení oboustranného tisku si odporuje. Chcete je opravit?"},
    Text{"QPrintDialog", "Advanced Option Conflicts", "Pokročilé volby si odporují"},
    Text{"QPrintDialog", "There are conflicts in some advanced options. Do you want to fix them?",
         "Některé pokročilé volby si odporují. Chcete je opravit?"},
    Text{"QPrintPropertiesWidget", "Advanced", "Pokročilé"},
    Text{"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
         "Některé volby si odporují. Opravte je, prosím."},
    Text{"QPrintSettingsOutput", "Pages", "Strany"},
    Text{"QPrintSettingsOutput",
         "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
         "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
         "Zadejte strany nebo rozsahy oddělené čárkami. Rozsah tvoří dvě čísla spojená pomlčkou. Například 3,5-7,9 "
         "vytiskne strany 3, 5, 6, 7 a 9."},
    Text{"QPrintSettingsOutput", "Double Sided Printing", "Oboustranný tisk"},
    Text{"QPrintSettingsOutput", "Off", "Vypnuto"},
    Text{"QPrintSettingsOutput", "Long side binding", "Vazba podél delší strany"},
    Text{"QPrintSettingsOutput", "Short side binding", "Vazba podél kratší strany"},
};

} // namespace

QString CzechTranslation::MissingTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (context == nullptr || sourceText == nullptr)
        return {};
    for (const Text& text : missingTexts) {
        if (std::strcmp(text.context, context) == 0 && std::strcmp(text.english, sourceText) == 0)
            return QString::fromUtf8(text.czech);
    }
    return {};
}

CzechTranslation::CzechTranslation()
{
    QCoreApplication::installTranslator(&missing_);
    if (installed_.load(QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&installed_);
}

} // namespace platform
