#include "forms/kinds/cssz/SpravaFormPrilohaND18.h"

#include <string_view>
#include <utility>

#include "forms/common/Funkce.h"
#include "forms/common/Orizni.h"
#include "forms/kinds/cssz/GenerujPrilohaND18.h"
#include "forms/kinds/cssz/MesicPrilohyND.h"

namespace forms {

namespace {

// A pair of cross marks: the first is "X" when the flag is true, the second when it is false.
struct TKrizky {
    const char* Ano;
    const char* Ne;
    const char* Priznak;
};

// In the order the columns are added; the template addresses them by these names.
constexpr TKrizky kKrizky[] = {
    {"KrizekDenVznikuPracoval", "KrizekDenVznikuNepracoval", "Pracoval"},
    {"KrizekJeDuchod", "KrizekNeniDuchod", "IsDuchod"},
    {"KrizekJeStudent", "KrizekNeniStudent", "IsStudent"},
    {"KrizekJeNastupPPM", "KrizekNeniNastupPPM", "IsPPMDo4Let"},
    {"KrizekJsouPrazdniny", "KrizekNejsouPrazdniny", "IsPrazdniny"},
    {"KrizekBylaPrevedena", "KrizekNebylaProvedena", "IsPrevodNaJinou"},
    {"KrizekJeExekuce", "KrizekNeniExekuce", "IsExekuce"},
    {"KrizekJeInsolvence", "KrizekNeniInsolvence", "IsInsolvence"},
};

std::string CisloMesice(int Mesic)
{
    return DoplnNulyZlevaCislo(Mesic, 2);
}

void PridejSloupecMesic(TProceduryDataSet& Sloupce, const std::string& NN)
{
    Sloupce.PridejSloupecString("VypUdajMesic" + NN, 2);
}

void PridejSloupecRok(TProceduryDataSet& Sloupce, const std::string& NN)
{
    Sloupce.PridejSloupecString("VypUdajRok" + NN, 4);
}

void PridejKrizky(TProceduryDataSet& Sloupce)
{
    for (const TKrizky& krizky : kKrizky) {
        Sloupce.PridejSloupecString(krizky.Ano, 1);
        Sloupce.PridejSloupecString(krizky.Ne, 1);
    }
}

void PridejSloupce(TProceduryDataSet& Sloupce)
{
    for (int mesic = 1; mesic <= 12; ++mesic)
        PridejSloupecMesic(Sloupce, CisloMesice(mesic));
    for (int mesic = 1; mesic <= 12; ++mesic)
        PridejSloupecRok(Sloupce, CisloMesice(mesic));
    PridejKrizky(Sloupce);
}

void NastavKrizek(platform::ClientDataSet& DataSet, const char* FieldName, bool Flag)
{
    DataSet.FieldByName(FieldName).SetAsString(Flag ? "X" : "");
}

std::string MesicZObdobi(std::string_view Text)
{
    return std::string(Orizni(ZnakyMesice(Text)));
}

std::string RokZObdobi(std::string_view Text)
{
    return std::string(Orizni(ZnakyRoku(Text)));
}

void SpocitejSloupce(platform::ClientDataSet& DataSet)
{
    for (const TKrizky& krizky : kKrizky) {
        const bool priznak = DataSet.FieldByName(krizky.Priznak).AsBoolean();
        NastavKrizek(DataSet, krizky.Ano, priznak);
        NastavKrizek(DataSet, krizky.Ne, !priznak);
    }
    for (int mesic = 1; mesic <= 12; ++mesic) {
        const std::string NN = CisloMesice(mesic);
        const std::string text = DataSet.FieldByName("Mesic" + NN).AsString();
        DataSet.FieldByName("VypUdajMesic" + NN).SetAsString(MesicZObdobi(text));
    }
    for (int mesic = 1; mesic <= 12; ++mesic) {
        const std::string NN = CisloMesice(mesic);
        const std::string text = DataSet.FieldByName("Mesic" + NN).AsString();
        DataSet.FieldByName("VypUdajRok" + NN).SetAsString(RokZObdobi(text));
    }
}

} // namespace

TSpravaFormPrilohaND18::TSpravaFormPrilohaND18(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI),
                          {"Příloha - nemocenské dávky", "PrilND.fr3", true, "Příloha - nemocenské dávky",
                           "V příloze posílám přílohu nemocenské dávky v elektronické podobě"},
                          {{"PrilohaND", "PrilohaND", &FXMLPrilohaND}})
{
}

void TSpravaFormPrilohaND18::PredOtevrenim(const TDatovySoubor&, platform::ClientDataSet& DataSet)
{
    PripojSloupce(DataSet, PridejSloupce, SpocitejSloupce);
}

void TSpravaFormPrilohaND18::Uloz(const std::string& Soubor)
{
    TGenerujPrilohaND18 generator;
    generator.SetDataSetPrilohaND(FXMLPrilohaND);
    generator.Generuj();
    generator.Uloz(Soubor);
}

} // namespace forms
