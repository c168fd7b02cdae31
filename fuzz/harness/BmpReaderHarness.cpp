#include <algorithm>
#include <optional>
#include <string>

#include "base/Error.h"
#include "fuzz/harness/Harness.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpRowReader.h"
#include "imaging/BmpWriter.h"
#include "imaging/PictureOps.h"

namespace pomvella::fuzz {
namespace {

// Small bands, so that the inputs' pictures (a few kilobytes) span several.
constexpr std::size_t kBandBytes = 64;

// The streamed reader on the same bytes gives decoded's rows (top row first)
// and palette, or expectedError when DecodeBmp failed.
void CheckStreamedReader(ByteSpan input, const std::optional<Picture>& decoded, const std::string& expectedError)
{
    const std::filesystem::path path = ScratchFolder() / "input.bmp";
    WriteInputFile(path, input);
    std::optional<BmpRowReader> rows;
    try {
        rows.emplace(path, kBandBytes);
    } catch (const Error& error) {
        POMVELLA_FUZZ_CHECK(!decoded);
        POMVELLA_FUZZ_CHECK(error.what() == expectedError);
        return;
    }
    POMVELLA_FUZZ_CHECK(decoded.has_value());
    POMVELLA_FUZZ_CHECK(rows->Width() == decoded->Width() && rows->Height() == decoded->Height());
    POMVELLA_FUZZ_CHECK(rows->Format() == decoded->Format());
    if (decoded->Format() == PixelFormat::Indexed8)
        POMVELLA_FUZZ_CHECK(rows->Palette() == decoded->Palette());
    // Twice: a second pass must read the same rows again.
    for (int pass = 0; pass < 2; ++pass) {
        int y = 0;
        rows->ForEachRow([&](std::span<const std::uint8_t> row) {
            POMVELLA_FUZZ_CHECK(y < decoded->Height());
            const std::span<const std::uint8_t> expected = decoded->Row(y++);
            POMVELLA_FUZZ_CHECK(std::equal(row.begin(), row.end(), expected.begin(), expected.end()));
        });
        // A picture without pixels has no rows to visit.
        POMVELLA_FUZZ_CHECK(y == (decoded->Pixels().empty() ? 0 : decoded->Height()));
    }
}

}  // namespace

void FuzzBmpReader(ByteSpan input)
{
    Picture picture;
    try {
        picture = DecodeBmp(input);
    } catch (const Error& error) {
        const std::string message = error.what();
        POMVELLA_FUZZ_CHECK(message == InvalidBitmapError().what() || message == ReadError().what());
        CheckStreamedReader(input, std::nullopt, message);
        return;
    }
    CheckStreamedReader(input, picture, "");
    POMVELLA_FUZZ_CHECK(picture.Width() >= 0 && picture.Height() >= 0);
    POMVELLA_FUZZ_CHECK(picture.Pixels().size() == picture.RowBytes() * static_cast<std::size_t>(picture.Height()));
    if (picture.Format() == PixelFormat::Indexed8)
        POMVELLA_FUZZ_CHECK(picture.Palette().size() == 256);

    // Rows are padded to 4 bytes and never shorter than their pixels, so a
    // picture holds no more pixel bytes than the file did.
    POMVELLA_FUZZ_CHECK(picture.Pixels().size() <= input.size());

    const Picture expected24 = ConvertTo24(picture);
    POMVELLA_FUZZ_CHECK(DecodeBmp(EncodeBmp24(picture)) == expected24);
    if (picture.Format() == PixelFormat::Indexed8)
        POMVELLA_FUZZ_CHECK(DecodeBmp(EncodeBmp8(picture)) == picture);
}

}  // namespace pomvella::fuzz
