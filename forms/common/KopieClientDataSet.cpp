#include "forms/common/KopieClientDataSet.h"

#include <algorithm>
#include <string>

#include "platform/dataset/DataSetError.h"
#include "platform/files/Files.h"

namespace forms {

namespace {

// The folder part of the name (up to its last "/", or its drive prefix), "Kopie", then the bare
// name.
std::string NazevSouboruKopie(const std::string& soubor)
{
    std::size_t zacatekNazvu = soubor.rfind('/');
    if (zacatekNazvu != std::string::npos)
        ++zacatekNazvu;
    else if (platform::hasDrivePrefix(soubor))
        zacatekNazvu = 2;
    else
        zacatekNazvu = 0;
    return soubor.substr(0, zacatekNazvu) + "Kopie" + soubor.substr(zacatekNazvu);
}

} // namespace

TKopieClientDataSet::TKopieClientDataSet(platform::ClientDataSet& Zdroj) : FZdroj(Zdroj)
{
}

void TKopieClientDataSet::Execute()
{
    if (!FZdroj.Active())
        throw platform::DataSetError("Datová sada není otevřena");
    if (FZdroj.FileName().empty())
        throw platform::DataSetError("Není zadán soubor s daty");
    KopirujStrukturu();
    KopirujData();
    FVystup.SaveToFile(NazevSouboruKopie(FZdroj.FileName()));
}

void TKopieClientDataSet::KopirujStrukturu()
{
    const std::vector<platform::FieldDef>& ulozene = FZdroj.FieldDefs();
    for (const platform::Field* pole : FZdroj.Fields()) {
        platform::FieldDef definice{pole->FieldName(), pole->DataType(), pole->Size()};
        if (!pole->Calculated()) {
            // The stored definition also keeps a decimal column's precision.
            const auto stejna = std::find_if(ulozene.begin(), ulozene.end(),
                                             [&](const platform::FieldDef& d) { return d.name == pole->FieldName(); });
            if (stejna != ulozene.end())
                definice = *stejna;
        }
        definice.required = false;
        FVystup.AddFieldDef(definice);
    }
    FVystup.CreateDataSet();
}

void TKopieClientDataSet::KopirujData()
{
    const platform::Bookmark aktualni = FZdroj.GetBookmark();
    FZdroj.First();
    while (!FZdroj.Eof()) {
        FVystup.Append();
        for (const platform::Field* pole : FZdroj.Fields())
            FVystup.FieldByName(pole->FieldName()).SetValue(pole->Value());
        FVystup.Post();
        FZdroj.Next();
    }
    if (aktualni != platform::Bookmark{})
        FZdroj.GotoBookmark(aktualni);
}

} // namespace forms
