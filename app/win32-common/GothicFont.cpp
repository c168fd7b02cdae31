/*
 * Picks a Japanese Gothic face that is installed, falling back to the message-box face, and makes
 * GDI fonts of it that free themselves.
 */
#include "app/win32-common/GothicFont.h"

#include <array>

namespace pomvella::win32 {
namespace {

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Returning zero stops the enumeration at the first match.
    return 0;  // one is enough
}

bool FaceInstalled(const wchar_t* face)
{
    LOGFONTW wanted{};
    // DEFAULT_CHARSET lists the face under any character set, so one installed without Japanese
    // still counts as installed.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, &NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

}  // namespace

std::wstring GothicFace()
{
    static constexpr std::array<const wchar_t*, 6> kFaces{L"ＭＳ Ｐゴシック", L"MS PGothic", L"Meiryo UI",
                                                          L"Yu Gothic UI",    L"IPAPGothic", L"Noto Sans CJK JP"};
    for (const wchar_t* face : kFaces) {
        if (FaceInstalled(face))
            return face;
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    // If the call fails, metrics stay zeroed and the name is empty.
    return metrics.lfMessageFont.lfFaceName;
}

FontHandle MakeFont(const std::wstring& face, int pixelHeight, bool bold)
{
    LOGFONTW font{};
    font.lfHeight = -pixelHeight;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    // Asks for the Shift JIS character set, so the font mapper prefers faces with Japanese glyphs.
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    return FontHandle(CreateFontIndirectW(&font));
}

}  // namespace pomvella::win32
