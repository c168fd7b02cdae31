#include "app/editor-form/EditorTexts.h"

namespace pomvella::editor_text {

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
