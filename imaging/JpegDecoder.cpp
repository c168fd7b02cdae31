// JPEG through libjpeg-turbo (Debian's libjpeg62-turbo-dev); Windows uses
// its own decoder.
#if !defined(_WIN32)

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <new>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "base/Error.h"
#include "imaging/PictureDecoders.h"

namespace pomvella::picture_decoders {
namespace {

// A progressive file may hold any number of scans, each a pass over every
// coefficient; real files have a dozen or so. More is a file built to cost.
constexpr int kMaxScans = 1000;

// libjpeg reports errors through error_exit, which must not return: it jumps
// back to the setjmp of the call that failed. Only the small functions below
// call setjmp, and nothing between them and libjpeg has a destructor.
struct ErrorJump {
    jpeg_error_mgr manager;  // first: libjpeg's pointer to it is a pointer to this
    std::jmp_buf jump;
};

void Fail(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }

// A warning about data that ends early (libjpeg-turbo then fills the rest
// grey) is a broken file; other warnings and every message stay silent.
void OnMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        Fail(info);
}

void OnProgress(j_common_ptr info)
{
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans)
        Fail(info);
}

bool ReadHeader(jpeg_decompress_struct* info, ErrorJump* error, ByteSpan file)
{
    if (setjmp(error->jump))
        return false;
    jpeg_mem_src(info, file.data(), static_cast<unsigned long>(file.size()));
    return jpeg_read_header(info, TRUE) == JPEG_HEADER_OK;
}

bool Start(jpeg_decompress_struct* info, ErrorJump* error)
{
    if (setjmp(error->jump))
        return false;
    info->out_color_space = JCS_EXT_RGBA;
    return jpeg_start_decompress(info) == TRUE;
}

bool ReadRows(jpeg_decompress_struct* info, ErrorJump* error, std::uint8_t* pixels, std::size_t rowBytes)
{
    if (setjmp(error->jump))
        return false;
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = pixels + static_cast<std::size_t>(info->output_scanline) * rowBytes;
        if (jpeg_read_scanlines(info, &row, 1) != 1)
            return false;
    }
    return true;
}

class JpegReader {
public:
    JpegReader()
    {
        info_.err = jpeg_std_error(&error_.manager);
        error_.manager.error_exit = &Fail;
        error_.manager.emit_message = &OnMessage;
        progress_.progress_monitor = &OnProgress;
        if (setjmp(error_.jump))
            throw std::bad_alloc();
        jpeg_create_decompress(&info_);
        info_.progress = &progress_;
        created_ = true;
    }
    ~JpegReader()
    {
        if (created_)
            jpeg_destroy_decompress(&info_);
    }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;

    jpeg_decompress_struct* Info() { return &info_; }
    ErrorJump* Error() { return &error_; }

private:
    jpeg_decompress_struct info_{};
    ErrorJump error_{};
    jpeg_progress_mgr progress_{};
    bool created_ = false;
};

}  // namespace

RgbaPicture DecodeJpeg(ByteSpan file, const std::filesystem::path& path, std::uint64_t maxPixels)
{
    JpegReader reader;
    if (!ReadHeader(reader.Info(), reader.Error(), file))
        throw PictureBrokenError(path);
    CheckPictureSize(reader.Info()->image_width, reader.Info()->image_height, path, maxPixels);
    const J_COLOR_SPACE space = reader.Info()->jpeg_color_space;
    if (space == JCS_CMYK || space == JCS_YCCK)
        throw PictureFormatError(path, "CMYK JPEG");
    if (!Start(reader.Info(), reader.Error()) || reader.Info()->output_components != 4)
        throw PictureBrokenError(path);

    RgbaPicture picture;
    picture.width = static_cast<int>(reader.Info()->output_width);
    picture.height = static_cast<int>(reader.Info()->output_height);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 4;
    picture.pixels.resize(rowBytes * static_cast<std::size_t>(picture.height));
    if (!ReadRows(reader.Info(), reader.Error(), picture.pixels.data(), rowBytes))
        throw PictureBrokenError(path);
    return picture;
}

}  // namespace pomvella::picture_decoders

#endif
