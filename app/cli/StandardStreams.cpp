/*
 * Moves whole files between the commands and either a named file or the standard streams, where
 * "-" picks the stream. Output to standard output mixes C stdio writes with std::cout text, so
 * std::cout is flushed first to keep the order.
 */
#include "app/cli/StandardStreams.h"

#include <cstdio>
#include <iostream>
#include <new>

#include "base/AtomicFile.h"
#include "base/InputFile.h"
#include "base/Utf8Path.h"

// Standard input and output are binary for the program's whole life on
// Windows (platform::StandardStreams in the entry point): the bytes pass
// unchanged.
namespace pomvella::cli {

Bytes ReadInput(const std::string& in)
{
    if (in != kStandardStream)
        return ReadWholeFile(PathFromUtf8(in));
    Bytes bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, stdin);
        bytes.insert(bytes.end(), chunk, chunk + got);
        // A short read ends the loop, whether at end of input or on an error; the ferror check
        // below tells the two apart.
        if (got < sizeof chunk)
            break;
    }
    if (std::ferror(stdin))
        throw ReadError();
    return bytes;
}

void WriteOutput(const std::string& out, ByteSpan bytes)
{
    if (out != kStandardStream) {
        ReplaceFileAtomically(PathFromUtf8(out), bytes);
        return;
    }
    std::cout.flush();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size())
        throw WriteError();
    if (std::fflush(stdout) != 0)
        throw WriteError();
}

bool FlushStandardOutput()
{
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    return std::cout.good() && flushed && !std::ferror(stdout);
}

}  // namespace pomvella::cli
