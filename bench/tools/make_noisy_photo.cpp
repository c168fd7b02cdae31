// bench_make_noisy_photo OUT.bmp WIDTH HEIGHT [SEED] [SIGMA]: writes a
// photo-like 24-bit BMP file (see NoisyPhoto.h) for the quantiser benchmark.
// bench_make_noisy_photo --cap-events IN.bmp: reads a 24-bit BMP file.
// Both print how often the node cap acts while reducing the picture to 256
// colours.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "bench/NoisyPhoto.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "quantize/ColorReducer.h"

namespace {

std::string CapEvents(const pomvella::Picture& picture)
{
    pomvella::ColorReducer reducer(256);
    for (int y = 0; y < picture.Height(); ++y)
        reducer.AddRow(picture.Row(y));
    return std::to_string(reducer.CapEvents());
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--cap-events") == 0) {
        try {
            std::cout << CapEvents(pomvella::LoadBmpFile(argv[2])) << "\n";
        } catch (const std::exception& error) {
            std::cerr << "bench_make_noisy_photo: " << error.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (argc < 4 || argc > 6) {
        std::cerr << "usage: bench_make_noisy_photo OUT.bmp WIDTH HEIGHT [SEED] [SIGMA]\n";
        return 2;
    }
    try {
        const int width = std::atoi(argv[2]);
        const int height = std::atoi(argv[3]);
        const auto seed = static_cast<std::uint32_t>(argc > 4 ? std::atol(argv[4]) : 7);
        const double sigma = argc > 5 ? std::atof(argv[5]) : 18.0;
        if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
            std::cerr << "bench_make_noisy_photo: WIDTH and HEIGHT from 1 to 16384\n";
            return 2;
        }
        const pomvella::Picture photo = pomvella::bench::NoisyPhoto(width, height, seed, sigma);
        pomvella::SaveBmp24(photo, argv[1]);
        std::cout << CapEvents(photo) << "\n";
    } catch (const std::exception& error) {
        std::cerr << "bench_make_noisy_photo: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
