#pragma once

namespace lentor {

// The font styles of a print job, in the order of their ordinals.
enum TTypPisma {
    tpNormalni,  // 10 characters per inch
    tpElite,     // 12 per inch
    tpCondensed, // 17 per inch
    tpTucne,     // bold
    tpSiroke,    // wide, 8 per inch
    tpKurziva,   // italic
    tpPodtrzene, // underlined
};

// The single-line box-drawing symbols, named by their byte in the DOS code pages; gs32 (a
// blank) has no mark and no drawing.
enum TTypGrafickehoSymbolu {
    gs32,
    gs124, // vertical bar
    gs218, // top-left corner
    gs194, // top tee
    gs191, // top-right corner
    gs195, // left tee
    gs197, // cross
    gs180, // right tee
    gs192, // bottom-left corner
    gs193, // bottom tee
    gs217, // bottom-right corner
    gs196, // horizontal line
    gs179, // vertical line
};

} // namespace lentor
