/*
 * Chooses the window's conversion and title from the program's arguments, turning a table that
 * fails to load into an error box and an empty result.
 */
#include "app/window/WindowStart.h"

#include "app/form/ApplicationTitle.h"
#include "app/run/WindowTable.h"
#include "app/window/QtPathText.h"
#include "base/Error.h"

namespace pomvella {

std::optional<WindowStart> StartFromArguments(const QStringList& arguments, FormDialogs& dialogs)
{
    // Element 0 is the program itself, so fewer than two means no table was named; arguments after
    // the second are ignored.
    if (arguments.size() < 2)
        return WindowStart{BuiltInConverter(), QString::fromUtf8(kApplicationTitle)};
    try {
        const WindowTable table = LoadWindowTable(PathFromQString(arguments.at(1)));
        return WindowStart{ConverterFor(table.table), QString::fromUtf8(TitleWithTable(kApplicationTitle, table))};
    } catch (const Error& error) {
        // Only Error is caught here; any other exception leaves the function.
        dialogs.ShowErrorBox(ErrorBoxText(error.what()));
        return std::nullopt;
    }
}

}  // namespace pomvella
