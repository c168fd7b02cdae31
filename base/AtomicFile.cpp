#include "base/AtomicFile.h"

#include <cstdio>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "base/Error.h"
#include "base/Platform.h"

namespace pomvella {
namespace {

// ".<name>.<16 hex digits>.tmp" beside the target. Built with path
// operations so that a non-ASCII name keeps its characters on every system.
std::filesystem::path TemporarySibling(const std::filesystem::path& path, std::uint64_t tag)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string suffix = ".";
    for (int shift = 60; shift >= 0; shift -= 4)
        suffix += kHex[(tag >> shift) & 0xF];
    std::filesystem::path name = ".";
    name += path.filename();
    name += suffix + ".tmp";
    return path.parent_path() / name;
}

// Closes a stream that is still open when an error leaves.
class OpenStream {
public:
    explicit OpenStream(std::FILE* file) : file_(file) { }
    ~OpenStream()
    {
        if (file_ != nullptr)
            std::fclose(file_);
    }
    OpenStream(const OpenStream&) = delete;
    OpenStream& operator=(const OpenStream&) = delete;

    std::FILE* Get() const { return file_; }
    bool Close()
    {
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return closed;
    }

private:
    std::FILE* file_;
};

void WriteAll(std::FILE* file, ByteSpan bytes)
{
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
        throw WriteError();
}

std::mt19937_64 TagGenerator()
{
    std::random_device entropy;
    return std::mt19937_64((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
}

// A device, a FIFO or standard output stays what it is: the bytes go through it.
void WriteThrough(const std::filesystem::path& path, ByteSpan bytes)
{
    OpenStream stream(platform::OpenForWritingThrough(path));
    if (stream.Get() == nullptr)
        throw FileCreateError(path);
    WriteAll(stream.Get(), bytes);
    const bool flushed = std::fflush(stream.Get()) == 0;
    if (!stream.Close() || !flushed)
        throw WriteError();
}

// A file without a name, linked over the target once it is complete: a
// process that dies before then, even by SIGKILL, leaves nothing behind.
// False when the system offers no such file or cannot link it.
bool ReplaceThroughUnnamedFile(const std::filesystem::path& path, ByteSpan bytes)
{
    OpenStream stream(platform::CreateUnnamedIn(path.parent_path()));
    if (stream.Get() == nullptr)
        return false;
    WriteAll(stream.Get(), bytes);
    if (!platform::FlushToDisk(stream.Get()))
        throw WriteError();
    std::mt19937_64 generator = TagGenerator();
    for (int attempt = 0; attempt < 16; ++attempt) {
        if (platform::LinkUnnamedOver(stream.Get(), TemporarySibling(path, generator()), path)) {
            stream.Close();  // the data is on the disk already
            return true;
        }
    }
    return false;
}

// Owns a named temporary file until it has been renamed into place. Where
// the system can mark it for deletion (Windows), it removes the file itself
// if the process dies first; elsewhere a signal that ends the process
// meanwhile removes it.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        std::mt19937_64 generator = TagGenerator();
        for (int attempt = 0; attempt < 16 && file_ == nullptr; ++attempt) {
            path_ = TemporarySibling(target, generator());
            // Registered before it exists, so no moment is left uncovered.
            registered_ = platform::RemoveOnSignal(path_);
            file_ = platform::CreateTemporary(path_);
            if (file_ == nullptr && registered_)
                platform::KeepOnSignal(path_);
        }
        if (file_ == nullptr)
            throw FileCreateError(target);
    }

    ~TemporaryFile()
    {
        if (file_ != nullptr)
            std::fclose(file_);
        if (!committed_) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
        if (registered_)
            platform::KeepOnSignal(path_);
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(ByteSpan bytes)
    {
        WriteAll(file_, bytes);
        if (!platform::FlushToDisk(file_))
            throw WriteError();
    }

    // Renamed while still open: on Windows the open handle is what clears
    // the deletion mark as the file takes its place.
    void RenameOver(const std::filesystem::path& target)
    {
        if (!platform::RenameTemporaryOver(file_, path_, target))
            throw FileCreateError(target);
        committed_ = true;
        std::fclose(file_);  // the data is on the disk already
        file_ = nullptr;
    }

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
    bool registered_ = false;
};

}  // namespace

void EnsureReplaceable(const std::vector<std::filesystem::path>& paths)
{
    for (const auto& path : paths) {
        if (!platform::CanBeReplaced(path))
            throw FileCreateError(path);
    }
}

void ReplaceFileAtomically(const std::filesystem::path& path, ByteSpan bytes)
{
    if (platform::IsExistingNonRegular(path)) {
        WriteThrough(path, bytes);
        return;
    }
    if (ReplaceThroughUnnamedFile(path, bytes))
        return;
    TemporaryFile temporary(path);
    temporary.Write(bytes);
    temporary.RenameOver(path);
}

}  // namespace pomvella
