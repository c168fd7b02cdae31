#include "app/cli/Dispatch.h"

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/StandardStreams.h"
#include "base/Error.h"

namespace pomvella::cli {

int UsageError(const Invocation& invocation)
{
    invocation.err << "usage: pomvella-cli " << invocation.usage << '\n';
    return kUsage;
}

namespace {

// The help is also the manual page's source: a heading ends in ':' at the
// start of a line; under it, a line indented by two spaces starts an entry
// (its term, or its term and text parted by two spaces) and lines indented
// by six are the entry's text.
void PrintHelp(std::ostream& stream)
{
    stream << "usage: pomvella-cli COMMAND [ARGUMENTS]\n"
              "       pomvella-cli --help | --version\n"
              "\n"
              "Makes the character pictures for Ruvelle from the ToHeart2 archive without a window,\n"
              "as the window program pomvella does, and looks into the archive's textures.\n"
              "\n"
              "commands:\n";
    for (const Command& command : Commands())
        stream << "  " << command.usage << "\n      " << command.summary << '\n';
    stream << "\n"
              "options:\n"
              "  --help, -h, help\n"
              "      print this help and exit\n"
              "  --version\n"
              "      print the program's name and version and exit\n"
              "\n"
              "exit status:\n"
              "  0  done\n"
              "  1  the index file is not a pack archive\n"
              "  2  wrong usage, a failed check of the input paths, or no such entry (for build --table:\n"
              "      no picture of the table made, the archive lacking every entry it names)\n"
              "  3  an error during the work; its message is printed\n"
              "  4  the confirmation was not given\n"
              "\n"
              "files:\n"
              "  B/001.BMP, B/002.BMP, B/003.BMP, B/000.NAD\n"
              "      the character set, in the folder B beside HOST; with --table, the table's outputs\n"
              "  C00210020.BM2.bmp, C00210071.BM2.bmp, C00210130.BM2.bmp, C00200120.BM2.bmp\n"
              "      the cropped textures (with --table, ENTRY.bmp for each entry the table uses): beside\n"
              "      pomvella-cli when its folder is writable, otherwise in $XDG_CACHE_HOME/pomvella when\n"
              "      that is an absolute path, else ~/.cache/pomvella (%LOCALAPPDATA%\\Pomvella on Windows)\n";
}

int ReportError(const std::string& message)
{
    std::cout.flush();
    std::cerr << ErrorBoxText(message) << '\n';
    return kError;
}

int RunReportingErrors(const Command& command, const Invocation& invocation)
{
    try {
        return command.run(invocation);
    } catch (const Error& error) {
        return ReportError(error.what());
    } catch (const std::bad_alloc&) {
        // Memory runs out wherever it does: the tool's own text for it.
        return ReportError(OutOfMemoryError().what());
    } catch (const std::exception& error) {
        // Not one of the tool's own errors: still a message and exit status 3
        // rather than an abort.
        std::cout.flush();
        std::cerr << "pomvella-cli: " << error.what() << '\n';
        return kError;
    }
}

}  // namespace

int Dispatch(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) {
        PrintHelp(std::cerr);
        return kUsage;
    }
    const std::string& name = arguments.front();
    if (name == "help" || name == "--help" || name == "-h") {
        PrintHelp(std::cout);
        return kDone;
    }
    if (name == "--version") {
        std::cout << "pomvella-cli " << POMVELLA_VERSION << '\n';
        return kDone;
    }
    for (const Command& command : Commands()) {
        if (name != command.name)
            continue;
        const Invocation invocation{
            command.usage, {arguments.begin() + 1, arguments.end()}, std::cin, std::cout, std::cerr};
        const int status = RunReportingErrors(command, invocation);
        // A listing lost on a full disk is a failed command, not a done one.
        if (!FlushStandardOutput() && status != kError) {
            std::cerr << ErrorBoxText(WriteError().what()) << '\n';
            return kError;
        }
        return status;
    }
    std::cerr << "pomvella-cli: unknown command '" << name << "'\n";
    PrintHelp(std::cerr);
    return kUsage;
}

}  // namespace pomvella::cli
