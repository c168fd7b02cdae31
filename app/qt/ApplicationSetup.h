#pragma once

#include <memory>

class QApplication;
class QTranslator;

namespace pomvella {

// The window program's application-wide settings: the name "Pomvella" and the
// desktop file name "pomvella", so that task bars group the window with its
// desktop entry; the icon; and Qt's own words (dialog buttons, the file
// dialog) in Japanese whatever the locale, as the window is Japanese. The
// returned translator must outlive every window; it is null when Qt's
// Japanese translations are not installed, and the words stay English.
std::unique_ptr<QTranslator> SetUpApplication(QApplication& application);

}  // namespace pomvella
