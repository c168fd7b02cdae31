#pragma once

#include <optional>

#include <QStringList>

#include "app/form/FormDialogs.h"
#include "app/form/WindowStart.h"

namespace pomvella {

// The window's start for the program's arguments (Qt's own options already
// taken out; the one left is a table file). A table that does not load is
// shown in the error box, and the result is empty: the program ends without a
// window.
std::optional<WindowStart> StartFromArguments(const QStringList& arguments, FormDialogs& dialogs);

}  // namespace pomvella
