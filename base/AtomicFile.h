#pragma once

#include <filesystem>
#include <vector>

#include "base/Bytes.h"

namespace pomvella {

// Writes bytes to a new temporary file beside path and renames it over path,
// so an interrupted or failed write never leaves a truncated file and never
// destroys the previous one. The temporary file has no name until complete
// where the system allows it; otherwise SIGINT, SIGTERM and SIGHUP remove it.
// An existing target that is not a regular file (a device, a FIFO) is opened
// and written through instead, never replaced. Raises "ﾌｧｲﾙ %s を作成できません" (with path)
// when the file cannot be created or put in place, and "ｽﾄﾘｰﾑへの書き込みｴﾗｰ"
// when writing fails; the temporary file is removed in both cases.
void ReplaceFileAtomically(const std::filesystem::path& path, ByteSpan bytes);

// Raises "ﾌｧｲﾙ %s を作成できません" naming the first of paths that exists and
// that another process holds open so that ReplaceFileAtomically could not
// replace it (on Windows, a program that opened it without delete sharing),
// so that a set of files is replaced whole or not at all. A momentary hold
// (a scanner, another run) is waited out for a bounded time first.
void EnsureReplaceable(const std::vector<std::filesystem::path>& paths);

}  // namespace pomvella
