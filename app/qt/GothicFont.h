#pragma once

#include <QFont>

#include "app/form/FormLayout.h"

namespace pomvella {

// A proportional Japanese Gothic face: the first one installed.
QFont GothicFont(int pixelHeight, bool bold = false);

}  // namespace pomvella
