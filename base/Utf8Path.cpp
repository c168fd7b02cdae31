/*
 * Converts between UTF-8 text and filesystem paths, each direction delegated to the platform
 * layer's conversion.
 */
#include "base/Utf8Path.h"

#include "base/Platform.h"

namespace pomvella {

std::filesystem::path PathFromUtf8(std::string_view text) { return platform::PathOfUtf8(text); }

std::string Utf8FromPath(const std::filesystem::path& path) { return platform::Utf8OfPath(path); }

}  // namespace pomvella
