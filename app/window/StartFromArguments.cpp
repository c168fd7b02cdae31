/*
 * Starts the window with the argument after the program name as its table file, if there is one;
 * an Error while loading shows the error box and yields nothing.
 */
#include "app/window/StartFromArguments.h"

#include "app/qt/QtPathText.h"
#include "base/Error.h"

namespace pomvella {

std::optional<WindowStart> StartFromArguments(const QStringList& arguments, FormDialogs& dialogs)
{
    try {
        if (arguments.size() < 2)
            return StartWindow(std::nullopt);
        return StartWindow(PathFromQString(arguments.at(1)));
    } catch (const Error& error) {
        dialogs.ShowErrorBox(ErrorBoxText(error.what()));
        return std::nullopt;
    }
}

}  // namespace pomvella
