// pomvella-cli build [INDEX] HOST [--yes] [--launch] [--table FILE]: the run
// button without a window. The same checks in the same order, the same
// messages (on standard error), the confirmation read from standard input.
// A table, its picture files included, is read and checked before anything
// else; a table of picture files alone needs no INDEX.
#include <algorithm>
#include <cctype>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/cli/Command.h"
#include "app/cli/TableArguments.h"
#include "app/run/HostLauncher.h"
#include "app/run/RunCommand.h"
#include "app/run/TableConversion.h"
#include "base/CropFileFolder.h"
#include "base/Platform.h"
#include "base/Utf8Path.h"
#include "character/CharacterTable.h"
#include "character/RowPicture.h"

namespace pomvella::cli {
namespace {

// Longer than any answer a person types; an endless line is read no further.
constexpr std::size_t kMaxAnswerLength = 4096;

// One line of standard input without its newline, like std::getline, but a
// line longer than kMaxAnswerLength is no answer at all.
std::optional<std::string> ReadAnswer(std::istream& in)
{
    std::string answer;
    for (auto c = in.get(); c != std::istream::traits_type::eof(); c = in.get()) {
        if (c == '\n')
            return answer;
        if (answer.size() == kMaxAnswerLength)
            return std::nullopt;
        answer.push_back(static_cast<char>(c));
    }
    if (answer.empty())
        return std::nullopt;  // end of input before anything was typed
    return answer;
}

bool IsYes(std::string answer)
{
    std::transform(answer.begin(), answer.end(), answer.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    answer.erase(0, answer.find_first_not_of(" \t\r"));
    answer.erase(answer.find_last_not_of(" \t\r") + 1);
    return answer == "y" || answer == "yes";
}

// Answers the run command's questions from the terminal and remembers how the
// run ended, which becomes the exit status. state is the run's, read for the
// character folder when the run succeeds.
class TerminalDialogs : public RunDialogs {
public:
    TerminalDialogs(const Invocation& invocation, const RunState& state, bool assumeYes, bool launch)
        : invocation_(invocation), state_(state), assumeYes_(assumeYes), launch_(launch)
    {
    }

    bool ShowMessage(RunMessage message, const std::vector<std::string>& notes) override
    {
        for (const std::string& note : notes)
            invocation_.err << note << '\n';
        switch (message) {
        case RunMessage::IndexMissing:
        case RunMessage::DataMissing:
        case RunMessage::HostMissing:
            status_ = kUsage;
            break;
        case RunMessage::Confirm:
            return Confirm();
        case RunMessage::NotPackArchive:
            status_ = kNotPackArchive;
            break;
        case RunMessage::NoEntry:
            status_ = kUsage;  // no such entry, as extract says it
            break;
        case RunMessage::Success:
            status_ = kDone;
            // "Ruvelleを起動します" only when it is started.
            if (launch_)
                Print(message);
            else
                invocation_.err << SuccessWithoutStartText(state_.OutputDir) << '\n';
            return launch_;
        }
        Print(message);
        return true;
    }

    void LaunchHost(const std::filesystem::path& host) override { StartHost(host); }

    int Status() const { return status_; }

private:
    bool Confirm()
    {
        status_ = kNotConfirmed;
        if (!assumeYes_) {
            Print(RunMessage::Confirm);
            invocation_.err << "[y/N] " << std::flush;
            const std::optional<std::string> answer = ReadAnswer(invocation_.in);
            if (!answer || !IsYes(*answer))
                return false;
        }
        return true;
    }

    void Print(RunMessage message) { invocation_.err << MessageTextOf(message).text << '\n'; }

    const Invocation& invocation_;
    const RunState& state_;
    bool assumeYes_;
    bool launch_;
    int status_ = kDone;
};

}  // namespace

int RunBuildWithoutWindow(const Invocation& invocation)
{
    const std::optional<TableArguments> arguments = ParseTableArguments(invocation, {"--yes", "--launch"});
    if (!arguments || arguments->paths.empty() || arguments->paths.size() > 2)
        return UsageError(invocation);
    const std::vector<std::string>& paths = arguments->paths;
    const std::optional<std::string>& tableFile = arguments->tableFile;
    const bool assumeYes = arguments->Has("--yes");
    const bool launch = arguments->Has("--launch");

    std::optional<CharacterTable> table;
    if (tableFile) {
        table = LoadCharacterTable(PathFromUtf8(*tableFile));
        CheckRowPictures(*table);
    }
    const bool needsArchive = !table || table->HasEntryRows();
    if (needsArchive && paths.size() != 2)
        return UsageError(invocation);
    const Converter convert = table ? ConverterFor(std::move(*table)) : BuiltInConverter();

    RunState state;
    TerminalDialogs dialogs(invocation, state, assumeYes, launch);
    // HOST is the last path; INDEX, when given for a table that needs none, is not looked at.
    RunBuildCommand(
        RunRequest{paths.size() == 2 ? paths[0] : std::string(), paths.back(), convert, &CropFileFolder, needsArchive},
        state, dialogs);
    return dialogs.Status();
}

}  // namespace pomvella::cli
