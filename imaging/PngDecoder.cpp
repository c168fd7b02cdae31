// PNG through libpng (Debian's libpng-dev); Windows uses its own decoder.
#if !defined(_WIN32)

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <new>
#include <png.h>

#include "base/Error.h"
#include "imaging/PictureDecoders.h"

namespace pomvella::picture_decoders {
namespace {

// libpng reports errors by longjmp to the setjmp of the call that failed.
// Only the small functions below call setjmp, and nothing between them and
// libpng has a destructor, so the jump skips no C++ clean-up; errors become
// exceptions once back in plain C++.
struct MemoryInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* input = static_cast<MemoryInput*>(png_get_io_ptr(png));
    if (input->size - input->position < count)
        png_error(png, "cut short");
    for (png_size_t i = 0; i < count; ++i)
        out[i] = input->data[input->position + i];
    input->position += count;
}

// No message on standard error: the failure is reported as the tool's error.
void FailSilently(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void IgnoreWarning(png_structp, png_const_charp) { }

bool ReadInfo(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    return true;
}

// Asks for 8- or 16-bit RGBA whatever the file holds: palettes, grey and low
// bit depths expanded, transparent palette entries and colour keys turned
// into alpha, opaque pictures given alpha at full.
bool SetTransforms(png_structp png, png_infop info, int* bitDepth, int* passes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xffff, PNG_FILLER_AFTER);
    *passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *bitDepth = png_get_bit_depth(png, info);
    return true;
}

// Row by row, each pass of an interlaced picture over the rows the earlier
// ones filled: no table of row pointers for a tall picture.
bool ReadRows(png_structp png, std::uint8_t* pixels, std::size_t rowBytes, png_uint_32 height, int passes)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, pixels + y * rowBytes, nullptr);
    }
    return true;
}

class PngReader {
public:
    PngReader() : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &FailSilently, &IgnoreWarning))
    {
        if (png_ != nullptr)
            info_ = png_create_info_struct(png_);
        if (png_ == nullptr || info_ == nullptr)
            throw std::bad_alloc();
    }
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

}  // namespace

RgbaPicture DecodePng(ByteSpan file, const std::filesystem::path& path, std::uint64_t maxPixels)
{
    PngReader reader;
    MemoryInput input{file.data(), file.size(), 0};
    png_set_read_fn(reader.Png(), &input, &ReadFromMemory);
    // libpng's own limit (a million a side) would report a large picture as a
    // broken one; the pixel bound below is the tool's.
    png_set_user_limits(reader.Png(), 0x7fffffff, 0x7fffffff);
    if (!ReadInfo(reader.Png(), reader.Info()))
        throw PictureBrokenError(path);

    const png_uint_32 width = png_get_image_width(reader.Png(), reader.Info());
    const png_uint_32 height = png_get_image_height(reader.Png(), reader.Info());
    CheckPictureSize(width, height, path, maxPixels);

    int bitDepth = 0;
    int passes = 0;
    if (!SetTransforms(reader.Png(), reader.Info(), &bitDepth, &passes))
        throw PictureBrokenError(path);
    const std::size_t sampleBytes = bitDepth == 16 ? 2 : 1;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4 * sampleBytes;
    if (png_get_rowbytes(reader.Png(), reader.Info()) != rowBytes)
        throw PictureBrokenError(path);

    RgbaPicture picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.resize(rowBytes * height);
    if (!ReadRows(reader.Png(), picture.pixels.data(), rowBytes, height, passes))
        throw PictureBrokenError(path);

    if (sampleBytes == 2) {
        // Big-endian 16-bit samples, rounded to 8 bits in place, front to back.
        const std::size_t samples = static_cast<std::size_t>(width) * height * 4;
        std::uint8_t* pixels = picture.pixels.data();
        for (std::size_t i = 0; i < samples; ++i)
            pixels[i] = RoundSample16(static_cast<unsigned>(pixels[2 * i] << 8 | pixels[2 * i + 1]));
        picture.pixels.resize(samples);
        picture.pixels.shrink_to_fit();
    }
    return picture;
}

}  // namespace pomvella::picture_decoders

#endif
