#include "platform/image/JpegEncoder.h"

#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <memory>

// jpeglib.h wants FILE declared before it.
#include <cstdio>
#include <jpeglib.h>

namespace platform {
namespace {

// One encoding: libjpeg's state, an error handler that jumps back instead of ending the
// program, and the output buffer that libjpeg allocates (malloc).
struct JpegJob {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf jump{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

[[noreturn]] void jumpOnError(j_common_ptr info)
{
    std::longjmp(static_cast<JpegJob*>(info->client_data)->jump, 1);
}

void dropMessage(j_common_ptr)
{
}

struct FreeBuffer {
    void operator()(unsigned char* p) const { std::free(p); }
};

// Writes the rows into job.buffer; false when libjpeg fails. The job lives in the caller's
// frame and this frame holds nothing with a destructor, as libjpeg's errors jump into it.
bool compress(JpegJob& job, const unsigned char* rgb, JDIMENSION width, JDIMENSION height, int quality)
{
    jpeg_compress_struct& info = job.info;
    info.err = jpeg_std_error(&job.errors);
    info.client_data = &job;
    job.errors.error_exit = jumpOnError;
    job.errors.output_message = dropMessage;
    if (setjmp(job.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &job.buffer, &job.size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = std::size_t{width} * 3;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::optional<std::string> encodeJpeg(std::string_view rgb, std::int32_t width, std::int32_t height, int quality)
{
    if (width <= 0 || height <= 0
        || rgb.size() / 3 / static_cast<std::size_t>(width) < static_cast<std::size_t>(height))
        return std::nullopt;
    JpegJob job;
    const bool done = compress(job, reinterpret_cast<const unsigned char*>(rgb.data()), static_cast<JDIMENSION>(width),
                               static_cast<JDIMENSION>(height), quality);
    const std::unique_ptr<unsigned char, FreeBuffer> buffer(job.buffer);
    if (!done)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(buffer.get()), job.size);
}

} // namespace platform
