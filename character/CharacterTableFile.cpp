// Reading a character table file. The TOML parser is kept to this one file:
// it is header-only and slow to compile, and its types stay out of every
// header. It reports failures as values, never by exceptions, whatever the
// compiler's exception mode.
#define TOML_EXCEPTIONS 0
// Nothing here writes TOML, so the parser's formatters are left out.
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/Error.h"
#include "base/InputFile.h"
#include "character/CharacterTable.h"
#include "character/TableEncoding.h"
#include "character/TableRules.h"

namespace pomvella {
namespace {

using namespace std::string_view_literals;

// Any other top-level key is reported as unknown at the key itself, and reading goes on.
constexpr std::array kTopKeys{"name"sv, "picture"sv};
constexpr std::array kRowKeys{"output"sv, "entry"sv, "crop"sv, "size"sv, "seeds"sv, "fill"sv};
// Only "fill" may be left out. A row missing any of these is reported and read no further.
constexpr std::array kRequiredRowKeys{"output"sv, "entry"sv, "crop"sv, "size"sv, "seeds"sv};
// Checks a table and keeps the fault that stands first in the file, so that
// a table with several faults is reported from the top, whatever order the
// parser keeps its keys in.
class TableChecker {
public:
    // The file is used only to name the table in the places that faults carry.
    explicit TableChecker(std::filesystem::path file) : file_(std::move(file)) { }

    TablePlace At(const toml::source_region& region) const
    {
        return TablePlace{file_, static_cast<int>(region.begin.line), static_cast<int>(region.begin.column)};
    }
    TablePlace At(const toml::node& node) const { return At(node.source()); }

    void Fault(const TablePlace& place, Error error)
    {
        // The earliest place wins, and a tie keeps the fault reported first. For example, a fault
        // at 5:3 is replaced by a later one at 2:9, since (2, 9) < (5, 3), but not by a second one
        // at 5:3.
        if (!first_ || std::pair(place.line, place.column) < std::pair(firstPlace_.line, firstPlace_.column)) {
            first_ = std::move(error);
            firstPlace_ = place;
        }
    }
    bool Failed() const { return first_.has_value(); }
    // Call only after Failed() returns true: it throws the kept Error.
    [[noreturn]] void Raise() const { throw *first_; }

    // An integer between low and high, or nothing (and a fault).
    std::optional<int> Integer(const toml::node& node, std::string_view key, int low, int high)
    {
        // Anything but a TOML integer, a float such as 1.0 included, is a form fault.
        const auto* value = node.as_integer();
        if (value == nullptr) {
            Fault(At(node), TableValueFormError(At(node), key));
            return std::nullopt;
        }
        const std::int64_t number = value->get();
        // The range is checked on the 64-bit value before narrowing, so a number such as 2^40 is
        // reported as out of range rather than wrapped into an int.
        if (number < low || number > high) {
            Fault(At(node), TableNumberRangeError(At(node), key, static_cast<long long>(number), low, high));
            return std::nullopt;
        }
        return static_cast<int>(number);
    }

    // An array of count integers, each checked by Integer; nothing when any fails.
    std::optional<std::vector<int>> Integers(const toml::node& node, std::string_view key, std::size_t count, int low,
                                             int high)
    {
        const toml::array* array = node.as_array();
        if (array == nullptr || array->size() != count) {
            Fault(At(node), TableValueFormError(At(node), key));
            return std::nullopt;
        }
        std::vector<int> numbers;
        // Every element is checked, so each bad one records its own fault, and the checker keeps
        // the earliest of them.
        for (const toml::node& element : *array) {
            if (const auto number = Integer(element, key, low, high))
                numbers.push_back(*number);
        }
        // A short vector means some element has already recorded its fault.
        if (numbers.size() != count)
            return std::nullopt;
        return numbers;
    }

    std::optional<Rect> Rectangle(const toml::node& node, std::string_view key)
    {
        // The four numbers are left, top, right and bottom, each within ±kMaxEdge. RectangleFault
        // then judges the rectangle as a whole.
        const auto edges = Integers(node, key, 4, -table_limits::kMaxEdge, table_limits::kMaxEdge);
        if (!edges)
            return std::nullopt;
        const Rect rect{(*edges)[0], (*edges)[1], (*edges)[2], (*edges)[3]};
        if (auto fault = RectangleFault(key, rect, At(node))) {
            Fault(At(node), std::move(*fault));
            return std::nullopt;
        }
        return rect;
    }

    std::optional<std::string> String(const toml::node& node, std::string_view key)
    {
        const auto* value = node.as_string();
        if (value == nullptr) {
            Fault(At(node), TableValueFormError(At(node), key));
            return std::nullopt;
        }
        return value->get();
    }

    // Every key of table must be one of known; reports the others.
    template <std::size_t N> void KnownKeys(const toml::table& table, const std::array<std::string_view, N>& known)
    {
        // The fault points at the key's own position, not at its value.
        for (const auto& [key, value] : table) {
            if (std::find(known.begin(), known.end(), key.str()) == known.end())
                Fault(At(key.source()), TableUnknownKeyError(At(key.source()), key.str()));
        }
    }

private:
    std::filesystem::path file_;
    // The earliest fault so far. firstPlace_ means something only once this is set.
    std::optional<Error> first_;
    TablePlace firstPlace_;
};

// Where an output was first named: its folded name and line.
using OutputsSeen = std::map<std::string, int>;

// Reads one [[picture]] table into a row, or returns nothing when any of its values is at fault.
// Every fault goes to check, so one bad row does not hide faults in the rows after it. outputsSeen
// is shared across all rows of the table.
std::optional<TableRow> ReadRow(TableChecker& check, const toml::table& table, OutputsSeen& outputsSeen)
{
    check.KnownKeys(table, kRowKeys);
    bool complete = true;
    // All missing keys get the same place, the row's start. Because ties keep the first fault,
    // only the first missing key in kRequiredRowKeys order is reported.
    for (const std::string_view key : kRequiredRowKeys) {
        if (!table.contains(key)) {
            check.Fault(check.At(table), TableMissingKeyError(check.At(table), key));
            complete = false;
        }
    }
    // The lookups below dereference table.get without a check, which relies on this return.
    if (!complete)
        return std::nullopt;

    TableRow row;
    bool valid = true;
    const toml::node& outputNode = *table.get("output");
    if (const auto output = check.String(outputNode, "output")) {
        row.output = *output;
        if (auto fault = OutputNameFault(row.output, check.At(outputNode))) {
            check.Fault(check.At(outputNode), std::move(*fault));
            valid = false;
        } else {
            const auto [seen, isNew] = outputsSeen.emplace(FoldedOutput(row.output), check.At(outputNode).line);
            if (!isNew) {
                check.Fault(check.At(outputNode),
                            TableDuplicateOutputError(check.At(outputNode), row.output, seen->second));
                valid = false;
            }
        }
    } else {
        valid = false;
    }

    const toml::node& entryNode = *table.get("entry");
    if (const auto entry = check.String(entryNode, "entry")) {
        row.entry = *entry;
        if (auto fault = EntryNameFault(row.entry, check.At(entryNode))) {
            check.Fault(check.At(entryNode), std::move(*fault));
            valid = false;
        }
    } else {
        valid = false;
    }

    const toml::node& cropNode = *table.get("crop");
    // CropSizeFault is asked only after the rectangle's form and edges have passed.
    if (const auto crop = check.Rectangle(cropNode, "crop")) {
        row.crop = *crop;
        if (auto fault = CropSizeFault(row.crop, check.At(cropNode))) {
            check.Fault(check.At(cropNode), std::move(*fault));
            valid = false;
        }
    } else {
        valid = false;
    }

    const toml::node& sizeNode = *table.get("size");
    // Each side must be from 1 to kMaxSize.
    const auto size = check.Integers(sizeNode, "size", 2, 1, table_limits::kMaxSize);
    if (size) {
        row.width = (*size)[0];
        row.height = (*size)[1];
        // The sides passed their range above; what is left is the character file's size.
        if (valid) {
            // SizeFault is given the whole row, so it runs only when output, entry and crop were
            // read without fault.
            if (auto fault = SizeFault(row, check.At(sizeNode))) {
                check.Fault(check.At(sizeNode), std::move(*fault));
                valid = false;
            }
        }
    } else {
        valid = false;
    }

    const toml::node& seedsNode = *table.get("seeds");
    // An empty array is accepted and gives a row with no seeds.
    if (const toml::array* seeds = seedsNode.as_array()) {
        for (const toml::node& seedNode : *seeds) {
            const toml::array* pair = seedNode.as_array();
            // Each seed must be a pair of integers. A bad seed records its fault and the loop
            // moves on, so every bad seed is reported.
            if (pair == nullptr || pair->size() != 2 || !(*pair)[0].is_integer() || !(*pair)[1].is_integer()) {
                check.Fault(check.At(seedNode), TableValueFormError(check.At(seedNode), "seeds"));
                valid = false;
                continue;
            }
            const std::int64_t x = (*pair)[0].as_integer()->get();
            const std::int64_t y = (*pair)[1].as_integer()->get();
            // Without a valid size a seed's position cannot be judged. Its form is still checked,
            // but it is not kept, and the row is already invalid.
            if (!size)
                continue;
            if (auto fault = SeedFault(x, y, row.width, row.height, check.At(seedNode))) {
                check.Fault(check.At(seedNode), std::move(*fault));
                valid = false;
                continue;
            }
            row.seeds.push_back(Point{static_cast<int>(x), static_cast<int>(y)});
        }
    } else {
        check.Fault(check.At(seedsNode), TableValueFormError(check.At(seedsNode), "seeds"));
        valid = false;
    }

    // When "fill" is absent, row.fill stays empty.
    if (const toml::node* fillNode = table.get("fill")) {
        if (const auto fill = check.Rectangle(*fillNode, "fill"))
            row.fill = *fill;
        else
            valid = false;
    }
    // A row with any fault is dropped, but its faults stay in check.
    if (!valid)
        return std::nullopt;
    return row;
}

}  // namespace

// Runs in this order: the encoding check and a syntax error each throw at once, while faults in
// the table's content are gathered across the whole table, and the earliest of them is raised.
CharacterTable ParseCharacterTable(std::string_view text, const std::filesystem::path& file)
{
    // Run before parsing, so that a non-UTF-8 file gets the encoding message rather than the
    // parser's.
    CheckTableEncoding(text, file);
    TableChecker check(file);
    toml::parse_result parsed = toml::parse(text);
    if (!parsed) {
        const toml::parse_error& error = parsed.error();
        // A syntax error is thrown at once: without a parsed table there is nothing more to check.
        throw TableSyntaxError(check.At(error.source()), error.description());
    }
    const toml::table& root = parsed.table();
    check.KnownKeys(root, kTopKeys);

    CharacterTable table;
    // The name is optional. A name that is not a string is a fault, and table.name stays empty.
    if (const toml::node* nameNode = root.get("name")) {
        if (const auto name = check.String(*nameNode, "name"))
            table.name = *name;
    }

    // A table without rows points at its "picture" key, else at the start.
    const TablePlace start{file, 1, 1};
    const toml::node* pictureNode = root.get("picture");
    if (pictureNode == nullptr) {
        check.Fault(start, TableNoRowsError(start));
    } else if (const toml::array* pictures = pictureNode->as_array(); pictures != nullptr && pictures->empty()) {
        // Missing "picture" points at 1:1, and an empty array points at the key. Anything else
        // that is not an array of tables, such as picture = [1, 2], is a form fault.
        check.Fault(check.At(*pictureNode), TableNoRowsError(check.At(*pictureNode)));
    } else if (pictures == nullptr || !pictures->is_array_of_tables()) {
        check.Fault(check.At(*pictureNode), TableValueFormError(check.At(*pictureNode), "picture"));
    } else {
        OutputsSeen outputsSeen;
        for (const toml::node& rowNode : *pictures) {
            // as_table cannot be null here, since is_array_of_tables has passed. Sharing
            // outputsSeen catches duplicate outputs across rows.
            if (auto row = ReadRow(check, *rowNode.as_table(), outputsSeen))
                table.rows.push_back(std::move(*row));
        }
    }
    // The rows are returned only when no fault was found anywhere in the table.
    if (check.Failed())
        check.Raise();
    return table;
}

CharacterTable LoadCharacterTable(const std::filesystem::path& file)
{
    // The size is looked at before anything is read: a table is small.
    InputFile input(file);
    const std::uint64_t size = input.Size();
    // A file larger than kMaxFileSize (1 MiB) is refused before any byte is read.
    if (size > table_limits::kMaxFileSize)
        throw TableFileTooLargeError(file);
    // The narrowing cast is exact, since size is at most 1 MiB here.
    const Bytes bytes = input.Read(static_cast<std::size_t>(size));
    // The bytes are viewed as text in place, and file goes along for the messages.
    return ParseCharacterTable(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file);
}

}  // namespace pomvella
