#pragma once

#include <string>

#include "forms/framework/SpravaFormAbstract.h"

namespace forms {

// "Prihl": the registrations and deregistrations of employees, one data file "Prihl" with a
// row per employee. Saves and mails the filing "ONZ" (TGenerujPrihl) and copies the file; its
// print writes the filing as "prihlaska.xml" into the program's folder and hands it to the form
// filler (SpustFormFiller), in edit mode as well.
class TSpravaFormPrihlaska : public TSpravaFormAbstract {
public:
    TSpravaFormPrihlaska(TfrmTiskFormular& Form, std::string CestaINI);

    void Tisk() override;
    void Uloz(const std::string& Soubor) override;

private:
    platform::ClientDataSet* FXMLPrihl = nullptr;
};

} // namespace forms
