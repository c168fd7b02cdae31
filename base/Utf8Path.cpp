#include "base/Utf8Path.h"

#include "base/Platform.h"

namespace pomvella {

#if defined(_WIN32)

// Through the system's converter: a malformed sequence becomes U+FFFD instead
// of an exception, so any text still names some file.
std::filesystem::path PathFromUtf8(std::string_view text)
{
    return std::filesystem::path(platform::WideFromUtf8(text));
}

std::string Utf8FromPath(const std::filesystem::path& path) { return platform::Utf8FromWide(path.native()); }

#else

std::filesystem::path PathFromUtf8(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

#endif

}  // namespace pomvella
