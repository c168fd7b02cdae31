// pomvella-cli.exe: the window program's work for scripts, without a window.
// The command line as the system has it (UTF-16), so that any path arrives
// whole; the tool itself works in UTF-8.
#include <iostream>

#include "app/cli/Dispatch.h"
#include "base/Platform.h"

int wmain(int argc, wchar_t** argv)
{
    const pomvella::platform::StandardStreams streams;
    const int status = pomvella::cli::Dispatch(pomvella::platform::Utf8Arguments(argc, argv));
    std::cout.flush();
    std::cerr.flush();
    return status;
}
