#include "forms/kinds/tisk/SpravaFormPotvrzeni.h"

#include <utility>
#include <vector>

#include "forms/common/Funkce.h"

namespace forms {

namespace {

// A period column and the stored columns of its start and end month.
struct TObdobi {
    std::string Sloupec;
    std::string Od;
    std::string Do;
};

TObdobi Obdobi(const std::string& Predpona, int Cislo)
{
    const std::string cislo = std::to_string(Cislo);
    return {Predpona + "Obd" + cislo, Predpona + "Od" + cislo, Predpona + "Do" + cislo};
}

// The period columns in the order they are appended: the children's four kinds for each of
// four periods, the two of the disabled, the three of the students.
const std::vector<TObdobi>& ObdobniSloupce()
{
    static const std::vector<TObdobi> sloupce = [] {
        std::vector<TObdobi> obdobi;
        for (int cislo = 1; cislo <= 4; ++cislo)
            for (const char* dite : {"DiteZTP", "DitePrvni", "DiteDruhe", "DiteTreti"})
                obdobi.push_back(Obdobi(dite, cislo));
        for (int cislo = 1; cislo <= 2; ++cislo)
            obdobi.push_back(Obdobi("ZTP", cislo));
        for (int cislo = 1; cislo <= 3; ++cislo)
            obdobi.push_back(Obdobi("Zak", cislo));
        return obdobi;
    }();
    return sloupce;
}

// The title before the name, then a blank and each of the name, the surname and the title
// after it that is not empty.
std::string JmenoPrijmeni(platform::ClientDataSet& Potvrzeni)
{
    std::string jmeno = Potvrzeni.FieldByName("TitulPred").AsString();
    for (const char* sloupec : {"Jmeno", "Prijmeni", "TitulZa"})
        if (const std::string cast = Potvrzeni.FieldByName(sloupec).AsString(); !cast.empty())
            jmeno += " " + cast;
    return jmeno;
}

const char* Krizek(bool Zaskrtnuto)
{
    return Zaskrtnuto ? "X" : " ";
}

} // namespace

TSpravaFormPotvrzeni::TSpravaFormPotvrzeni(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI), {"Potvrzení o zdanitelných příjmech", "Potvrzeni.fr3", false},
                          {{"Potvrzeni", "Potvrzeni", &FXMLPotvrzeni}})
{
}

void TSpravaFormPotvrzeni::PredOtevrenim(const TDatovySoubor&, platform::ClientDataSet& DataSet)
{
    PripojSloupce(DataSet, PridejSloupce, SpocitejSloupce);
}

void TSpravaFormPotvrzeni::PridejSloupce(TProceduryDataSet& Sloupce)
{
    Sloupce.PridejSloupecString("TiskJmenoPrijmeni", 70);
    for (const char* pomlcky :
         {"PomlckyPodepsal", "PomlckyNepodepsal", "PomlckyZuctProvedeno", "PomlckyZuctNeprovedeno"})
        Sloupce.PridejSloupecString(pomlcky, 15);
    for (const TObdobi& obdobi : ObdobniSloupce())
        Sloupce.PridejSloupecString(obdobi.Sloupec, 7);
}

void TSpravaFormPotvrzeni::SpocitejSloupce(platform::ClientDataSet& Potvrzeni)
{
    const bool podepsal = Potvrzeni.FieldByName("Podepsal").AsBoolean();
    const bool vyuctovano = Potvrzeni.FieldByName("Vyuctovano").AsBoolean();
    const std::string jmeno = JmenoPrijmeni(Potvrzeni);
    std::vector<std::string> obdobi;
    for (const TObdobi& sloupec : ObdobniSloupce())
        obdobi.push_back(TFunkce::SlozObdobi(Potvrzeni.FieldByName(sloupec.Od).AsString(),
                                             Potvrzeni.FieldByName(sloupec.Do).AsString()));

    Potvrzeni.FieldByName("PomlckyPodepsal").SetAsString(podepsal ? "--------------" : "");
    Potvrzeni.FieldByName("PomlckyNepodepsal").SetAsString(podepsal ? "" : "----------");
    Potvrzeni.FieldByName("PomlckyZuctProvedeno").SetAsString(vyuctovano ? "--------" : "");
    Potvrzeni.FieldByName("PomlckyZuctNeprovedeno").SetAsString(vyuctovano ? "" : "--------");
    Potvrzeni.FieldByName("TiskJmenoPrijmeni").SetAsString(jmeno);
    for (std::size_t i = 0; i < obdobi.size(); ++i)
        Potvrzeni.FieldByName(ObdobniSloupce()[i].Sloupec).SetAsString(obdobi[i]);
}

TSpravaFormPotvrzeniSD::TSpravaFormPotvrzeniSD(TfrmTiskFormular& Form, std::string CestaINI)
    : TSpravaFormAbstract(Form, std::move(CestaINI),
                          {"Potvrzení o zdanitelných příjmech - srážková daň", "PoSrDane.fr3", false},
                          {{"SouborXML", "Potvrzeni", &FXMLPotvrzeni}})
{
}

void TSpravaFormPotvrzeniSD::PredOtevrenim(const TDatovySoubor&, platform::ClientDataSet& DataSet)
{
    PripojSloupce(DataSet, PridejSloupce, SpocitejSloupce);
}

void TSpravaFormPotvrzeniSD::PridejSloupce(TProceduryDataSet& Sloupce)
{
    Sloupce.PridejSloupecString("KrizekIsRezidentCR", 1);
    Sloupce.PridejSloupecString("KrizekIsRezidentEU", 1);
}

void TSpravaFormPotvrzeniSD::SpocitejSloupce(platform::ClientDataSet& Potvrzeni)
{
    const bool rezidentCR = Potvrzeni.FieldByName("IsRezidentCR").AsBoolean();
    const bool rezidentEU = Potvrzeni.FieldByName("IsRezidentEU").AsBoolean();
    Potvrzeni.FieldByName("KrizekIsRezidentCR").SetAsString(Krizek(rezidentCR));
    Potvrzeni.FieldByName("KrizekIsRezidentEU").SetAsString(Krizek(rezidentEU));
}

} // namespace forms
