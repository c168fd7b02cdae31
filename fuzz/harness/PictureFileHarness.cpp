/*
 * Feeds arbitrary bytes to DecodePictureFile under a 1 Mi pixel bound and checks both outcomes: a
 * failure may only carry one of the picture errors that name the file, and a success must give
 * non-negative sides, at most the bound in pixels and four bytes per pixel. The picture is then
 * composed on a fixed background, where fully opaque pixels must keep their colour and fully
 * transparent ones must become the background.
 */
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "fuzz/harness/Harness.h"
#include "imaging/ComposeOnBackground.h"
#include "imaging/PictureFile.h"

namespace pomvella::fuzz {
namespace {

// Small enough that a decoded picture costs little; larger declared sizes
// take the too-large path, which the bound's own tests cover at 64 Mi.
constexpr std::uint64_t kFuzzPicturePixels = 1u << 20;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

void FuzzPictureFile(ByteSpan input)
{
    const std::filesystem::path name = "fuzz-input";
    RgbaPicture picture;
    try {
        picture = DecodePictureFile(input, name, kFuzzPicturePixels);
    } catch (const Error& error) {
        // Every picture error names the file, and only they may come out.
        const std::string_view message = error.what();
        // Two errors must match exactly; the other two only by their opening, which names
        // fuzz-input, since the rest of their text varies.
        POMVELLA_FUZZ_CHECK(message == PictureBrokenError(name).what() || message == NotAPictureError(name).what() ||
                            StartsWith(message, "画像ﾌｧｲﾙ fuzz-input の形式 (") ||
                            StartsWith(message, "画像ﾌｧｲﾙ fuzz-input の大きさ "));
        return;
    }
    POMVELLA_FUZZ_CHECK(picture.width >= 0 && picture.height >= 0);
    const auto pixels = static_cast<std::uint64_t>(picture.width) * static_cast<std::uint64_t>(picture.height);
    POMVELLA_FUZZ_CHECK(pixels <= kFuzzPicturePixels);
    POMVELLA_FUZZ_CHECK(picture.pixels.size() == pixels * 4);

    const Rgb background{3, 250, 129};
    const Picture composed = ComposeOnBackground(picture, background);
    // Pixels are walked in row order: with width 3, i = 7 gives x = 1, y = 2; an empty picture
    // skips the loop, so a width of 0 is never divided by.
    for (std::size_t i = 0; i < pixels; ++i) {
        const int x = static_cast<int>(i % static_cast<std::size_t>(picture.width));
        const int y = static_cast<int>(i / static_cast<std::size_t>(picture.width));
        const std::uint8_t* in = picture.pixels.data() + 4 * i;
        const Rgb out = composed.PixelAt(x, y);
        if (in[3] == 255)
            POMVELLA_FUZZ_CHECK((out == Rgb{in[0], in[1], in[2]}));
        if (in[3] == 0)
            POMVELLA_FUZZ_CHECK(out == background);
    }
}

}  // namespace pomvella::fuzz
