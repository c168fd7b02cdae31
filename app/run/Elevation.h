#pragma once

#include <filesystem>
#include <system_error>

// Whether a failed run is worth offering again with elevation (on Windows,
// "run as administrator"). The default host folder is under
// "C:\Program FIles\", where a standard user may not create or write files;
// elevation cures only that lack of rights, nothing else.
namespace pomvella {

// Why files cannot be written into the character folder: the folder is made if
// it is missing, then a file is made in it that no killed run can leave behind
// (ProbeFileCreation). An empty error when both work.
std::error_code CharacterFolderAccess(const std::filesystem::path& characterFolder);

// True for the failures that running again with elevation can cure: access
// denied or the operation not permitted. A read-only medium, a full disk, a
// missing drive or a file where the folder goes are not.
bool ShouldOfferElevation(const std::error_code& error);

// The front ends' question after a run ended with an error: may running it
// again elevated succeed where this run failed?
inline bool ShouldOfferElevation(const std::filesystem::path& characterFolder)
{
    return ShouldOfferElevation(CharacterFolderAccess(characterFolder));
}

}  // namespace pomvella
