#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "app/form/FormDialogs.h"
#include "app/run/RunCommand.h"

namespace pomvella {

// What the window opens with: the conversion and the title.
struct WindowStart {
    Converter convert;
    QString title;
};

// For the program's arguments (Qt's own options already taken out): none
// gives the built-in character and the plain title; a table file gives its
// pictures and " — " with its name in the title. A table that does not load
// is shown in the error box, and the result is empty: the program ends
// without a window.
std::optional<WindowStart> StartFromArguments(const QStringList& arguments, FormDialogs& dialogs);

}  // namespace pomvella
