// pomvella-cli: the window program's work for scripts, without a window. The
// entry on systems whose command line is already UTF-8 bytes.
#include <string>
#include <vector>

#include "app/cli/Dispatch.h"

int main(int argc, char** argv) { return pomvella::cli::Dispatch(std::vector<std::string>(argv + 1, argv + argc)); }
