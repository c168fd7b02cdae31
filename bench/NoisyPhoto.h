#pragma once

// Photo-like test pictures for the quantiser benchmarks: smooth gradients,
// low-frequency colour clouds and gaussian sensor noise on every channel.
// The noise is what makes the octree's node cap act thousands of times.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "imaging/Picture.h"

namespace pomvella::bench {

// sigma is the noise's standard deviation per channel, in channel steps;
// 0 gives the smooth picture alone.
inline Picture NoisyPhoto(int width, int height, std::uint32_t seed, double sigma = 18.0)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> phase(0.0, 6.283185307179586);
    std::uniform_real_distribution<double> frequency(0.6, 2.4);
    // Three clouds per channel: sums of slow waves in random directions.
    struct Wave {
        double fx, fy, phase, amplitude;
    };
    Wave waves[3][3];
    for (auto& channel : waves)
        for (auto& wave : channel)
            wave = Wave{frequency(random), frequency(random), phase(random), 25.0};
    std::normal_distribution<double> noise(0.0, sigma);

    Picture picture(PixelFormat::Bgr24, width, height);
    for (int y = 0; y < height; ++y) {
        const double v = static_cast<double>(y) / std::max(1, height);
        std::uint8_t* out = picture.Row(y).data();
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / std::max(1, width);
            // The gradients: red across, green down, blue along the diagonal.
            const double base[3] = {40 + 170 * u, 30 + 180 * v, 220 - 160 * (u + v) / 2};
            std::uint8_t bgr[3];
            for (int c = 0; c < 3; ++c) {
                double value = base[c];
                for (const Wave& wave : waves[c])
                    value += wave.amplitude * std::sin(6.283185307179586 * (wave.fx * u + wave.fy * v) + wave.phase);
                if (sigma > 0)
                    value += noise(random);
                bgr[2 - c] = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
            }
            out[3 * x] = bgr[0];
            out[3 * x + 1] = bgr[1];
            out[3 * x + 2] = bgr[2];
        }
    }
    return picture;
}

}  // namespace pomvella::bench
