#pragma once

#include <string>
#include <vector>

namespace pomvella::cli {

// Runs the command that the arguments (after the program's name, in UTF-8)
// name and returns the exit status; --help and --version are answered here.
int Dispatch(const std::vector<std::string>& arguments);

}  // namespace pomvella::cli
