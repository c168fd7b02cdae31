#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pomvella::testing {

// One [[picture]] table of a character table file as a person writes it,
// for the tests' tables: the keys in the order the table writer puts them,
// an empty or missing value left out.
struct PictureRowText {
    std::string output{};
    std::string entry{};
    std::string file{};
    std::optional<std::array<int, 4>> crop{};
    std::array<int, 2> size{};
    std::vector<std::array<int, 2>> seeds{};
    std::optional<std::array<int, 4>> fill{};
    std::optional<std::array<int, 3>> background{};
};

template <std::size_t N> std::string TomlNumbers(const std::array<int, N>& numbers)
{
    std::string text = "[";
    for (std::size_t i = 0; i < N; ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(numbers[i]);
    return text + "]";
}

inline std::string PictureTableText(const PictureRowText& row)
{
    std::string text = "[[picture]]\noutput = \"" + row.output + "\"\n";
    if (!row.entry.empty())
        text += "entry = \"" + row.entry + "\"\n";
    if (!row.file.empty())
        text += "file = \"" + row.file + "\"\n";
    if (row.crop)
        text += "crop = " + TomlNumbers(*row.crop) + "\n";
    text += "size = " + TomlNumbers(row.size) + "\nseeds = [";
    for (std::size_t i = 0; i < row.seeds.size(); ++i)
        text += (i == 0 ? "" : ", ") + TomlNumbers(row.seeds[i]);
    text += "]\n";
    if (row.fill)
        text += "fill = " + TomlNumbers(*row.fill) + "\n";
    if (row.background)
        text += "background = " + TomlNumbers(*row.background) + "\n";
    return text;
}

}  // namespace pomvella::testing
