#include "forms/kinds/dph/GenerujPrilDPH.h"

#include <string>
#include <vector>

#include "forms/common/Funkce.h"
#include "forms/common/NactenaData.h"
#include "forms/common/VetaPisemnosti.h"
#include "forms/common/ZapisDoXML.h"
#include "forms/kinds/dph/SloupceDPH.h"
#include "platform/format/NumberText.h"

namespace forms {

void TGenerujPrilDPH::ZapisObsah(platform::XmlDocument& Dokument)
{
    platform::ClientDataSet& firma = NactenaData(FDataSetUdFirmy);
    NactenaData(FDataSetHlavaDPH);
    platform::ClientDataSet& radky = NactenaData(FDataSetPrilDPH);

    platform::XmlElement formular = ZalozPisemnost(Dokument, "DPHEVD");
    ZapisVetaD(formular.appendChild("VetaD"));
    ZapisVetaPDPH(formular.appendChild("VetaP"), firma);
    for (radky.First(); !radky.Eof(); radky.Next())
        ZapisVetaE(formular.appendChild("VetaE"));
}

void TGenerujPrilDPH::ZapisVetaD(platform::XmlElement Veta)
{
    static const std::vector<TSloupecVety> kVetaD = {
        {"ctvrt", "Ctvrt", TextSloupce, TZapis::Krome, "0"},  {"d_poddp", "Datum", TextSloupce, TZapis::Vzdy},
        {"dokument", "EVD", PevnyText, TZapis::Vzdy},         {"k_uladis", "DPH", PevnyText, TZapis::Vzdy},
        {"mesic", "Mesic", TextSloupce, TZapis::Krome, "00"}, {"rok", "Rok", TextSloupce, TZapis::Vzdy},
        {"typ_vypisu", "TypSHL", TextSloupce, TZapis::Vzdy},
    };
    ZapisVetu(Veta, CtiVetu(*FDataSetHlavaDPH, kVetaD));
}

void TGenerujPrilDPH::ZapisVetaE(platform::XmlElement Veta)
{
    platform::ClientDataSet& radek = *FDataSetPrilDPH;
    TZapisDoXML zapis(Veta);
    // An empty date is the date 0, which no filing takes: the attribute is left out.
    zapis.ZapisAtrNodeDate("d_uskut_pl", radek.FieldByName("Datum").AsDateTime());
    Veta.setAttribute("dic_dod", TFunkce::OdstranPrefixDIC(TextSloupce(radek, "DIC")));
    Veta.setAttribute("kod_pred_pl", TextSloupce(radek, "Kod"));
    if (const int mnozstvi = radek.FieldByName("Mnozstvi").AsInteger(); mnozstvi > 0)
        Veta.setAttribute("roz_pl", platform::intToStr(mnozstvi));
    zapis.ZapisAtrNodeStr("roz_pl_j", TextSloupce(radek, "MJ"));
    Veta.setAttribute("zakl_dane", platform::intToStr(radek.FieldByName("ZakladDPH").AsInteger()));
}

} // namespace forms
