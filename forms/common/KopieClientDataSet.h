#pragma once

#include "platform/dataset/ClientDataSet.h"

namespace forms {

// Writes a self-contained copy of one open dataset beside its data file.
class TKopieClientDataSet {
public:
    // The source is not owned and must outlive the copier.
    explicit TKopieClientDataSet(platform::ClientDataSet& Zdroj);

    // Copies the columns (calculated ones become stored columns holding the values the source
    // computed) and the rows in the source's order, and saves the copy in the source's folder
    // under its file name prefixed "Kopie", replacing an existing file: in the XML packet form
    // when the name ends in ".xml" (any letter case), else in the binary form. The source's
    // current row is current again afterwards. Raises DataSetError when the source is not open
    // or has no file name, and what saving raises; no copy is then written.
    void Execute();

private:
    void KopirujStrukturu();
    void KopirujData();

    platform::ClientDataSet& FZdroj;
    platform::ClientDataSet FVystup;
};

} // namespace forms
