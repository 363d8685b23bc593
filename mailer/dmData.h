#pragma once

#include <exception>
#include <memory>
#include <string>

#include "mailer/GenerujFAThread.h"
#include "mailer/PrDalsiSestava.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/DataSource.h"

namespace mailer {

class TformProgram;

// Posmik's data: the invoice list and the batch run over it.
//
// The list is the client-dataset file that the INI file names (section "Start": "CestaMORVAK"
// and "Sestavy", see CestaSeznamuFaktur); every file of a run lies in the list's folder: the
// print jobs ("Soubor"), the PDFs ("FA" + "Faktura" + ".pdf") and "InfoPDF.XML". Lentor is
// the program "Lentor" in Posmik's program folder.
class TdmData {
public:
    // DataModuleCreate: reads the INI file (a missing one, or an empty path, reads as empty
    // keys; one that cannot be read is shown in the error box) and names the list's file.
    // The list is opened by the window.
    TdmData(TformProgram& Form, const std::string& CestaINI);
    // DataModuleDestroy: stops a run still going (UkonciVlakno) and closes the list, which
    // writes it back when its data changed or its file is missing; a failure to write is
    // shown in the error box.
    ~TdmData();
    TdmData(const TdmData&) = delete;
    TdmData& operator=(const TdmData&) = delete;

    // Starts a run with the subject and the body on a worker of its own, from the list's
    // current row down (the worker of a finished run is released first). Each invoice taken
    // is shown by the window's Prubeh; the run ends with its KonecZpracovani, or with its
    // ChybaZpracovani when a step fails, each told how many invoices were mailed and how many
    // of the run were not.
    void Generuj(const std::string& Predmet, const std::string& TeloEmailu);
    // Asks the run to stop: the invoice being processed is finished, no further one is taken.
    void UkonciZpracovani();
    // Ends a run's worker for good, without a further step or message, and waits for it;
    // on the user-interface thread, outside the run's steps. Nothing when there is no worker.
    void UkonciVlakno();

    platform::ClientDataSet cdsSeznamFaktur;
    platform::DataSource dsSeznamFaktur{&cdsSeznamFaktur};

private:
    void NactiINI(const std::string& CestaINI);
    void DalsiKrok(TGenerujFAThread& Sender);
    void ChybaKroku(std::exception_ptr Chyba);
    std::unique_ptr<TPrDalsiSestava> DalsiVybranaFaktura();
    int VybraneOdKurzoru();
    void UlozInfoPDF(const std::string& VystupPDF) const;
    std::string CestaInfoPDF() const;
    std::string CestaProgramuTisku() const;

    TformProgram& FForm;
    std::string FAdresarTXT;
    std::string FPredmet;
    std::string FTeloEmailu;
    std::unique_ptr<TGenerujFAThread> FGenerujThread;
    bool FKonec = false;
    std::string FFakturyXML;
    int FOdeslano = 0; // invoices of the run mailed
    int FZbyva = 0;    // invoices of the run not mailed yet, the one in hand included
};

} // namespace mailer
