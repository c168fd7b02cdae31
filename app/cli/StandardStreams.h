#pragma once

#include <string>

#include "base/Bytes.h"

namespace pomvella::cli {

// "-" names standard input where a command reads one file, and standard
// output where it writes one.
inline constexpr const char* kStandardStream = "-";

// The whole file IN, or all of standard input for "-".
Bytes ReadInput(const std::string& in);

// Writes OUT atomically (an existing device or FIFO is written through), or
// standard output for "-"; a failed write raises the write error.
void WriteOutput(const std::string& out, ByteSpan bytes);

// Standard output once the command is done: false when anything written to
// it was lost (a full disk, a closed pipe).
bool FlushStandardOutput();

}  // namespace pomvella::cli
