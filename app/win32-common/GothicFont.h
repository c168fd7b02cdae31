#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include <windows.h>

namespace pomvella::win32 {

// A GDI font that is deleted with its owner.
struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDeleter>;

// The windows' proportional Japanese Gothic face: the first one installed,
// else the face of the system's message boxes.
std::wstring GothicFace();

// pixelHeight is the character height (without internal leading).
FontHandle MakeFont(const std::wstring& face, int pixelHeight, bool bold);

}  // namespace pomvella::win32
