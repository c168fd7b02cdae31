/*
 * Holds the one list of commands: the dispatcher looks a command up here by name and the help
 * prints the entries in this order. Each entry pairs a name with its usage line, a one-line
 * summary and the function that runs it. The usage string is also what UsageError prints for that
 * command, so changing it changes both the help and every usage message.
 */
#include "app/cli/Command.h"

namespace pomvella::cli {

// Each command lives in a file of its own; its entry point is declared here.
int RunBuildWithoutWindow(const Invocation& invocation);
int RunListCommand(const Invocation& invocation);
int RunExtractCommand(const Invocation& invocation);
int RunScaleCommand(const Invocation& invocation);
int RunQuantizeCommand(const Invocation& invocation);
int RunTableCommand(const Invocation& invocation);
int RunSheetCommand(const Invocation& invocation);

const std::vector<Command>& Commands()
{
    // Built once, on the first call, and kept for the program's life, so the returned reference
    // stays valid. A name listed twice would only ever reach its first entry, because the
    // dispatcher stops at the first match.
    static const std::vector<Command> commands = {
        {"build", "build [INDEX] HOST [--yes] [--launch] [--table FILE]",
         "the run button without a window: check, confirm, write the character set into B beside HOST "
         "and say where it went (start HOST only with --launch); with --table, the pictures of the "
         "character table FILE instead of the built-in ones, naming each picture whose entry the archive lacks; INDEX "
         "may be left out when every row of that table is a picture file",
         &RunBuildWithoutWindow},
        {"list", "list INDEX", "print the directory records of a pack index: i, name, offset, size", &RunListCommand},
        {"extract", "extract INDEX NAME [-o OUT]",
         "convert the texture entry NAME into an 8-bit BMP file (default: NAME.bmp here) and print the "
         "name of the file written",
         &RunExtractCommand},
        {"scale", "scale IN OUT WIDTH HEIGHT", "scale a BMP file by area averaging into a 24-bit BMP file",
         &RunScaleCommand},
        {"quantize", "quantize IN OUT [--colors N]",
         "reduce a 24-bit BMP file to an 8-bit BMP file of at most N colours (default 256)", &RunQuantizeCommand},
        {"table", "table", "print the built-in character table in the form of a table file (TOML)", &RunTableCommand},
        {"sheet", "sheet [INDEX] OUT [--table FILE]",
         "draw a 24-bit BMP file that shows, for each picture of the table (default: the built-in one), the "
         "texture or picture file with the crop outlined and the finished picture at 2x with its seeds marked; "
         "INDEX may be left out when every row of the table is a picture file",
         &RunSheetCommand},
    };
    return commands;
}

}  // namespace pomvella::cli
