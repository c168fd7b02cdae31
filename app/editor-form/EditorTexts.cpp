/*
 * Builds the editor's display strings from table values using std::to_string and plain
 * concatenation. Each function stands alone and keeps no state.
 */
#include "app/editor-form/EditorTexts.h"

namespace pomvella::editor_text {

std::string RowFaultText(std::size_t row, std::string_view rule)
{
    // The row index is zero-based and is shown from 1. For example, RowFaultText(2, rule) gives "3
    // 番目の画像: " followed by the rule.
    return std::to_string(row + 1) + " 番目の画像: " + std::string(rule);
}

std::string RectText(const Rect& rect)
{
    return std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) + ", " +
           std::to_string(rect.bottom);
}

std::string ColourText(Rgb colour)
{
    return std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " + std::to_string(colour.blue);
}

std::string SeedsText(const std::vector<Point>& seeds)
{
    std::string shown;
    for (const Point& seed : seeds) {
        if (!shown.empty())
            shown += ' ';
        shown += '(' + std::to_string(seed.x) + ", " + std::to_string(seed.y) + ')';
    }
    return shown;
}

std::string EditorTitle(std::string_view tableName, bool modified)
{
    // An empty name falls back to the untitled word. A modified table named "a" gives "a * - "
    // followed by the editor's name.
    std::string title = tableName.empty() ? std::string("無題") : std::string(tableName);
    if (modified)
        title += " *";
    title += " - ";
    title += kEditorName;
    return title;
}

}  // namespace pomvella::editor_text
