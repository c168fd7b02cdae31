#include "app/editor-form/EditorTexts.h"

namespace pomvella::editor_text {

std::string RowFaultText(std::size_t row, std::string_view rule)
{
    return std::to_string(row + 1) + " 番目の画像: " + std::string(rule);
}

std::string EditorTitle(std::string_view tableName, bool modified)
{
    std::string title = tableName.empty() ? std::string("無題") : std::string(tableName);
    if (modified)
        title += " *";
    title += " - ";
    title += kEditorName;
    return title;
}

}  // namespace pomvella::editor_text
