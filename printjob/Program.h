#pragma once

#include "printjob/PrParamTisku.h"

#include <string>
#include <vector>

namespace lentor {

class TAplikace;

// Lentor's command line: job file, printer ("PDF", "-1" for the print dialog, "0" for the
// current printer, or the printer's number from 1), encoding letter ("K" or "L"), optionally
// "-P" (the PDF beside the job file) or "-X" and the PDF-info XML. Parametry are the
// arguments without the program's name.

// The printer choice is "-1": the user chooses in the print dialog.
bool JeVolbaTiskarny(const TPrParamTisku& Param);
// PDF output with exactly three arguments: the save-or-mail dialog asks for the target.
bool JeDialogPDF(const TPrParamTisku& Param, const std::vector<std::string>& Parametry);

// Shows the dialogs that the parameters ask for and stores their answers; false when the
// user cancelled one. Raises platform::UiError when no display is available and what
// TAplikace::Plocha raises.
bool Dialogy(TPrParamTisku& Param, const std::vector<std::string>& Parametry, TAplikace& Aplikace);

// Applies the options "-P" and "-X", prints the job and then deletes the job file, also when
// printing failed (the failure travels on). A failure to read the PDF-info XML comes before
// printing and leaves the job file.
void ProvedTisk(TPrParamTisku& Param, const std::vector<std::string>& Parametry);

// Sets the PDF target beside the job file: the job file's name with ".PDF" in place of its
// extension.
void VystupDleVstupu(TPrParamTisku& Param);

// The run: nothing with fewer than three arguments, else the dialogs and the print. Returns
// the exit code (0); failures travel on.
int HlavniBlok(const std::vector<std::string>& Parametry, TAplikace& Aplikace);

// The program: HlavniBlok on the desktop's printers, a failure reported by TAplikace::OznamChybu with
// the exit code 1. A file-size limit makes writes fail instead of ending the program.
int SpustLentor(int argc, char** argv);

} // namespace lentor
