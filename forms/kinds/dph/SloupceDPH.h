#pragma once

#include <string>
#include <string_view>

#include "forms/common/ProceduryDataSet.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/xml/XmlElement.h"

namespace forms {

// What the kinds of the VAT family share: the calculated columns of the company block
// ("UdFirmy") and the period texts of a header, the taxpayer record "VetaP" and the form of
// the filing.
//
// The company columns, appended in this order: "IdentifikaceZast" (70), "TiskJmenoNeboFirma"
// (100), "TiskOpravnenaOsoba" (100), "TiskKontakt" (100).
void PridejSloupceFirmy(TProceduryDataSet& Sloupce);
// Fills the company columns of the current row from "ZastEvCislo", "ZastIC", "ZastDatNar",
// "ZastNazev", "ZastJmeno", "ZastPrijmeni", "OpravJmeno", "OpravPrijmeni", "Postaveni",
// "SestJmeno" and "SestPrijmeni" (the representative by Zastupce.h). Raises the dataset's
// error for a missing column.
void SpocitejSloupceFirmy(platform::ClientDataSet& UdFirmy);

// The period texts, appended in this order: "TiskMesic" (2), "TiskCtvrtleti" (1), "TiskRok" (4).
void PridejTiskObdobi(TProceduryDataSet& Sloupce);
// Fills the period texts of the current row: "Mesic", "Ctvrt" and "Rok" as read, except that
// exactly "00", "0" and "0000" give the empty text.
void SpocitejTiskObdobi(platform::ClientDataSet& Hlava);

// Fills the element with the taxpayer record "VetaP" of the VAT return and the VAT annex from
// the current row of the company block: each attribute when its text is not blank, "dic"
// without the country prefix, "zast_ic" also not when it is "0000000000". Raises
// platform::XmlError naming the column whose text XML cannot hold.
void ZapisVetaPDPH(platform::XmlElement Veta, platform::ClientDataSet& UdFirmy);

// The form of a filing of the family by its type: "B" for a regular one ("R"), any other text
// as it stands.
std::string PrevedFormuPodani(std::string_view Typ);

} // namespace forms
