#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "base/InputFile.h"
#include "imaging/BmpHeaders.h"
#include "imaging/Picture.h"

namespace pomvella {

// A BMP file read a band of rows at a time, top row first, so that a large
// picture is never held whole. It takes exactly the files LoadBmpFile takes
// and raises the same errors for the others, from the same checks
// (ParseBmpHeaders); the rows it hands over are the rows of LoadBmpFile's
// picture.
class BmpRowReader {
public:
    // Rows are read in bands of about this many bytes (at least one row).
    static constexpr std::size_t kDefaultBandBytes = std::size_t{1} << 20;

    explicit BmpRowReader(const std::filesystem::path& path, std::size_t bandBytes = kDefaultBandBytes);

    int Width() const { return headers_.width; }
    int Height() const { return headers_.height; }
    PixelFormat Format() const { return headers_.Format(); }
    // Indexed8 only: the colour table padded with black to 256 entries.
    const std::vector<Rgb>& Palette() const { return palette_; }

    // Calls visit with each row (width x bytes-per-pixel: blue, green, red, or
    // one index) from the top row down. A picture without pixels has no rows
    // to visit. Can be called again for another pass.
    void ForEachRow(const std::function<void(std::span<const std::uint8_t> row)>& visit);

private:
    InputFile file_;
    BmpHeaders headers_;
    std::vector<Rgb> palette_;
    std::size_t bandBytes_;
};

}  // namespace pomvella
