/*
 * Builds a QFont at the given pixel height, with three Japanese Gothic families in order of
 * preference, so the first installed one is used.
 */
#include "app/qt/GothicFont.h"

#include <QStringList>

namespace pomvella {

QFont GothicFont(int pixelHeight, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    return font;
}

}  // namespace pomvella
