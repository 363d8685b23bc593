#pragma once

#include <cstdint>
#include <string>

namespace platform {

// An enhanced metafile (MS-EMF): the bytes of a recorded picture and the size of its canvas
// in canvas units, the pixels of the reference device it was recorded on. A new metafile has
// no bytes; MetafileCanvas records into it, or it is loaded.
class Metafile {
public:
    Metafile() = default;
    Metafile(std::int32_t width, std::int32_t height) : width_(width), height_(height) {}

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    // Sets the size that the next recording gives the picture's frame.
    void setSize(std::int32_t width, std::int32_t height);

    // The metafile's bytes; empty until recorded or loaded.
    const std::string& bytes() const { return bytes_; }
    bool empty() const { return bytes_.empty(); }

    // Takes the bytes of an enhanced metafile; the size becomes the header's frame in the
    // pixels of the header's reference device. Raises MetafileError, leaving the metafile as
    // it was, when the bytes do not start with a valid EMR_HEADER; the records after it are
    // checked only when they are enumerated.
    void loadFromBytes(std::string bytes);
    // The same from a file; raises FileError when it cannot be read.
    void loadFromFile(const std::string& path);
    // Writes the bytes to a file, replacing it only when all were written. Raises
    // MetafileError for a metafile without bytes and FileError when the file cannot be
    // written.
    void saveToFile(const std::string& path) const;

private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::string bytes_;
};

} // namespace platform
