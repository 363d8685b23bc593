#pragma once

#include <string>
#include <string_view>

namespace lentor {

// Cuts the bytes of a print job into lines as a DOS text file is read: a line ends at LF or
// CR LF, a CR not followed by LF is dropped, the byte 0x1A ends the file. The last line needs
// no line end; a line end at the very end adds no empty line. No byte is converted.
class TCtecRadku {
public:
    // The bytes must outlive the reader.
    explicit TCtecRadku(std::string_view Data);

    // Puts the next line's bytes, without its line end, into Radek; false after the last line.
    bool DalsiRadek(std::string& Radek);

private:
    std::string_view FData;
    std::size_t FPozice = 0;
};

} // namespace lentor
