/*
 * Drives RunBuildCommand through a fixture that lays out a game folder holding an index and its
 * data file, and a host program in a folder whose name has a space. Each Run builds a RunRequest
 * from the two typed texts, a recording converter and a texture-folder chooser, and passes the
 * fixture's RunState and ScriptedRunDialogs; the dialogs record the messages shown, their notes
 * and the programs launched, and answer each question from a per-message map. The tests fix the
 * order of steps: index, data and host checks, the confirmation, making the character folder B
 * beside the host and choosing the texture folder, the conversion, then the closing message. They
 * also check RunBuildCommandFromButton, which turns every exception into error text, and each
 * message's text, buttons and icon.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/run/PathRules.h"
#include "app/run/RunCommand.h"
#include "base/Error.h"
#include "character/BuildCharacterFiles.h"
#include "tests/support/ScriptedRunDialogs.h"
#include "tests/support/TempFolder.h"

namespace pomvella {
namespace {

using testing::ScriptedRunDialogs;

// Parent folders are made first so that a fixture path can lie several levels deep; binary mode
// writes exactly the bytes of text.
void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Reads the whole file through stream iterators; a file that cannot be opened gives an empty
// string.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Gives a path as the text a user would type, the form the run's boxes hold.
std::string Text(const std::filesystem::path& path) { return PathText(path); }

// A game folder with an index and its data file, and a host folder whose
// name has a space in it, as the usual install folder has.
class RunCommandTest : public ::testing::Test {
protected:
    // All three files exist from the start, so a run with the default texts passes every check.
    RunCommandTest()
    {
        WriteText(index_, "PACK");
        WriteText(data_, "data");
        WriteText(host_, "host");
    }

    // Runs the command on the two texts with a converter that records its job
    // and returns result (or throws thrown, when set).
    RunOutcome Run(const std::string& indexText, const std::string& hostText)
    {
        // The job is recorded before anything else, so jobs_ shows the call even when onConvert_
        // or thrown_ then ends it.
        const Converter convert = [this](const CharacterJob& job) {
            jobs_.push_back(job);
            if (onConvert_)
                onConvert_(job);
            // Throws a copy of the stored Error; thrown_ stays set, so each later call in the same
            // test throws as well.
            if (thrown_)
                throw *thrown_;
            return result_;
        };
        // needsArchive_ is the one request field a test switches; when false, the index and data
        // checks are skipped.
        return RunBuildCommand(RunRequest{indexText, hostText, convert, ChooseTextureFolder(), needsArchive_}, state_,
                               dialogs_);
    }
    // Uses the fixture's own paths, which pass every check, so the run reaches the confirmation.
    RunOutcome Run() { return Run(Text(index_), Text(host_)); }

    // The texture folder's choice, noting the messages shown before each call.
    TextureFolderChoice ChooseTextureFolder()
    {
        // Each call records the messages shown so far, which tells a test whether the choice
        // happened at all and whether it came after the confirmation.
        return [this] {
            shownBeforeChoice_.push_back(dialogs_.shown);
            return textureFolder_;
        };
    }

    testing::TempFolder folder_;
    std::filesystem::path index_ = folder_ / "game" / "TH2Data.000";
    std::filesystem::path data_ = folder_ / "game" / "TH2Data.001";
    std::filesystem::path host_ = folder_ / "Program FIles" / "Ruvelle" / "Ruvelle.exe";
    // B beside the host is the folder the run creates; a stopped run must leave it absent.
    std::filesystem::path characterFolder_ = folder_ / "Program FIles" / "Ruvelle" / "B";
    // Never created: the chooser only hands it on, and the job must carry it unchanged.
    std::filesystem::path textureFolder_ = folder_ / "bin";

    RunState state_;
    ScriptedRunDialogs dialogs_;
    std::vector<CharacterJob> jobs_;
    // kBuildDone with no rows lacking their entry and the false flag is a full success.
    Conversion result_{kBuildDone, {}, false};
    std::optional<Error> thrown_;
    std::function<void(const CharacterJob&)> onConvert_;
    std::vector<std::vector<RunMessage>> shownBeforeChoice_;
    bool needsArchive_ = true;
};

// Each case fails one check: the run stops with exactly that one message and creates B in none of
// the candidate folders.
TEST_F(RunCommandTest, AFailedCheckShowsItsMessageAndLeavesNothingBehind)
{
    std::filesystem::create_directories(folder_ / "a folder");
    WriteText(folder_ / "alone" / "TH2Data.000", "PACK");
    struct Case {
        const char* what;
        std::string index;
        std::string host;
        RunMessage message;
    };
    const Case cases[] = {
        {"empty index box", "", Text(host_), RunMessage::IndexMissing},
        {"missing index", Text(folder_ / "game" / "TH2Data.999"), Text(host_), RunMessage::IndexMissing},
        {"a folder as index", Text(folder_ / "a folder"), Text(host_), RunMessage::IndexMissing},
        {"no .001 beside the index", Text(folder_ / "alone" / "TH2Data.000"), Text(host_), RunMessage::DataMissing},
        {"empty host box", Text(index_), "", RunMessage::HostMissing},
        {"a folder as host", Text(index_), Text(folder_ / "a folder"), RunMessage::HostMissing},
        {"the default Windows host text", Text(index_), "C:\\Program FIles\\Ruvelle\\Ruvelle.exe",
         RunMessage::HostMissing},
        {"only the first failure", "", "", RunMessage::IndexMissing},
    };
    for (const Case& c : cases) {
        dialogs_.shown.clear();
        EXPECT_EQ(Run(c.index, c.host), RunOutcome::Stopped) << c.what;
        EXPECT_EQ(dialogs_.shown, std::vector<RunMessage>{c.message}) << c.what;
        // The index text is stored as typed, untrimmed, even when its check fails.
        EXPECT_EQ(state_.IndexPath, c.index) << c.what;  // taken as typed, untrimmed
        EXPECT_FALSE(std::filesystem::exists(characterFolder_)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(folder_ / "B")) << c.what;
        EXPECT_FALSE(std::filesystem::exists(folder_ / "a folder" / "B")) << c.what;
    }
    EXPECT_TRUE(jobs_.empty());
    EXPECT_TRUE(dialogs_.launched.empty());
}

// With no archive needed, the index text is ignored, the job's index and data paths are empty, and
// only the host is checked.
TEST_F(RunCommandTest, ARunWithoutAnArchiveChecksOnlyTheHost)
{
    needsArchive_ = false;
    struct Case {
        const char* what;
        std::string index;
        std::vector<RunMessage> shown;
    };
    const Case cases[] = {
        {"empty index box", "", {RunMessage::Confirm, RunMessage::Success}},
        {"missing index", Text(folder_ / "game" / "TH2Data.999"), {RunMessage::Confirm, RunMessage::Success}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.shown.clear();
        jobs_.clear();
        EXPECT_EQ(Run(c.index, Text(host_)), RunOutcome::Closed);
        EXPECT_EQ(dialogs_.shown, c.shown);
        ASSERT_EQ(jobs_.size(), 1u);
        EXPECT_TRUE(jobs_[0].indexPath.empty());
        EXPECT_TRUE(jobs_[0].dataPath.empty());
        EXPECT_EQ(jobs_[0].outputDir, characterFolder_);
    }
    // The host is still checked.
    dialogs_.shown.clear();
    // An empty index text does not stop this run, so the host check alone decides the message.
    EXPECT_EQ(Run("", Text(folder_ / "none.exe")), RunOutcome::Stopped);
    EXPECT_EQ(dialogs_.shown, std::vector<RunMessage>{RunMessage::HostMissing});
}

TEST_F(RunCommandTest, AnIndexTextWithATrailingSpaceIsTakenAsTyped)
{
    const std::string index = Text(index_) + " ";
#if defined(_WIN32)
    // Windows strips trailing spaces from file names: the text names the index.
    EXPECT_EQ(Run(index, Text(host_)), RunOutcome::Closed);
    EXPECT_EQ(dialogs_.shown, (std::vector<RunMessage>{RunMessage::Confirm, RunMessage::Success}));
    EXPECT_EQ(jobs_.size(), 1u);
#else
    // Elsewhere the trailing space is part of the name, so the index is missing and nothing is
    // made.
    EXPECT_EQ(Run(index, Text(host_)), RunOutcome::Stopped);
    EXPECT_EQ(dialogs_.shown, std::vector<RunMessage>{RunMessage::IndexMissing});
    EXPECT_FALSE(std::filesystem::exists(characterFolder_));
    EXPECT_TRUE(jobs_.empty());
#endif
    EXPECT_EQ(state_.IndexPath, index);
}

// Each RunState field is stored only once the check that derives it passes: the data path after
// the index check, the output folder after the host check, even when the run then stops at the
// confirmation.
TEST_F(RunCommandTest, TheFieldsAreWrittenAsTheChecksPass)
{
    state_.DataPath = "kept";
    state_.OutputDir = "kept";
    Run("", Text(host_));
    EXPECT_EQ(state_.DataPath, "kept");  // the previous run's values stay

    Run(Text(index_), "");
    EXPECT_EQ(state_.DataPath, data_);
    EXPECT_EQ(state_.OutputDir, "kept");

    // All checks pass here and the run stops at the confirmation, yet the output folder is already
    // stored.
    dialogs_.answers[RunMessage::Confirm] = false;
    Run();
    EXPECT_EQ(state_.OutputDir, characterFolder_);
}

TEST_F(RunCommandTest, CancelAtTheConfirmationCreatesNothing)
{
    dialogs_.answers[RunMessage::Confirm] = false;
    EXPECT_EQ(Run(), RunOutcome::Stopped);
    EXPECT_EQ(dialogs_.shown, std::vector<RunMessage>{RunMessage::Confirm});
    EXPECT_FALSE(std::filesystem::exists(characterFolder_));
    EXPECT_TRUE(jobs_.empty());
}

// onShow sees B absent while the confirmation is up and present at success, so it is made between
// the two.
TEST_F(RunCommandTest, TheCharacterFolderIsMadeOnlyAfterTheConfirmation)
{
    std::vector<bool> existedWhileAsked;
    dialogs_.onShow = [&](RunMessage) { existedWhileAsked.push_back(std::filesystem::exists(characterFolder_)); };
    Run();
    EXPECT_EQ(existedWhileAsked, (std::vector<bool>{false, true}));  // confirmation, success
}

// The converter already finds B made; a wrong archive stops the run with NotPackArchive, the empty
// folder stays, and nothing is launched.
TEST_F(RunCommandTest, AWrongArchiveLeavesTheNewFolderAndKeepsTheWindow)
{
    onConvert_ = [&](const CharacterJob& job) { EXPECT_TRUE(std::filesystem::is_directory(job.outputDir)); };
    result_.result = kBuildNotPackArchive;
    EXPECT_EQ(Run(), RunOutcome::Stopped);
    EXPECT_EQ(dialogs_.shown, (std::vector<RunMessage>{RunMessage::Confirm, RunMessage::NotPackArchive}));
    EXPECT_TRUE(std::filesystem::is_directory(characterFolder_));
    EXPECT_TRUE(std::filesystem::is_empty(characterFolder_));
    EXPECT_TRUE(dialogs_.launched.empty());
}

// The data path comes from the index by DataPathForIndex, and the output folder is B in the host's
// folder.
TEST_F(RunCommandTest, TheConversionGetsTheDerivedPaths)
{
    Run();
    ASSERT_EQ(jobs_.size(), 1u);
    const CharacterJob& job = jobs_.front();
    EXPECT_EQ(job.indexPath, index_);
    EXPECT_EQ(job.dataPath, data_);
    EXPECT_EQ(job.outputDir, characterFolder_);
    EXPECT_EQ(job.textureFolder, textureFolder_);
}

// Choosing the texture folder tries a file beside the program: a press that
// ends in a failed check or a cancel must not touch that folder.
TEST_F(RunCommandTest, TheTextureFolderIsChosenOnlyOnceTheRunIsConfirmed)
{
    // expected holds one list of shown messages per call of the chooser, so an empty list means it
    // was never called.
    struct Case {
        const char* what;
        std::string index;
        bool confirm;
        std::vector<std::vector<RunMessage>> expected;
    };
    const Case cases[] = {
        {"a failed check", "", true, {}},
        {"cancelled at the confirmation", Text(index_), false, {}},
        {"confirmed", Text(index_), true, {{RunMessage::Confirm}}},
    };
    for (const Case& c : cases) {
        dialogs_.shown.clear();
        shownBeforeChoice_.clear();
        dialogs_.answers[RunMessage::Confirm] = c.confirm;
        Run(c.index, Text(host_));
        EXPECT_EQ(shownBeforeChoice_, c.expected) << c.what;
    }
}

// Whether or not the host is started, a success closes the window; launched records the exact host
// path.
TEST_F(RunCommandTest, SuccessOffersTheHostAndClosesEitherWay)
{
    for (const bool start : {true, false}) {
        dialogs_.shown.clear();
        dialogs_.launched.clear();
        dialogs_.answers[RunMessage::Success] = start;
        EXPECT_EQ(Run(), RunOutcome::Closed) << start;
        EXPECT_EQ(dialogs_.shown, (std::vector<RunMessage>{RunMessage::Confirm, RunMessage::Success})) << start;
        if (start) {
            // The whole path, spaces and all, is the one program started.
            EXPECT_EQ(dialogs_.launched, std::vector<std::filesystem::path>{host_});
        } else {
            EXPECT_TRUE(dialogs_.launched.empty());
        }
    }
}

// A table file's rows whose entry the archive lacks are named above the
// success text; when no row was made, the run reports that instead of
// success, offers no host and the window stays.
TEST_F(RunCommandTest, RowsWithoutTheirEntryAreNamedAndNoRowMadeIsNoSuccess)
{
    TableRow face;
    face.output = "000.NAD";
    face.entry = "C00200120.BM2";
    TableRow pose;
    pose.output = "pose.bmp";
    pose.entry = "MINE.BM2";
    const std::string faceNote = "ToHeart2ファイルに C00200120.BM2 がないため 000.NAD は作成していません";
    const std::string poseNote = "ToHeart2ファイルに MINE.BM2 がないため pose.bmp は作成していません";
    struct Case {
        const char* what;
        Conversion conversion;
        RunOutcome outcome;
        RunMessage last;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        {"every row made", {kBuildDone, {}, false}, RunOutcome::Closed, RunMessage::Success, {}},
        {"one row without its entry", {kBuildDone, {pose}, false}, RunOutcome::Closed, RunMessage::Success, {poseNote}},
        {"no row made",
         {kBuildDone, {face, pose}, true},
         RunOutcome::Stopped,
         RunMessage::NoEntry,
         {faceNote, poseNote}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs_.shown.clear();
        dialogs_.notes.clear();
        dialogs_.launched.clear();
        // The case's Conversion is copied into the fixture, so the converter returns it unchanged.
        result_ = c.conversion;
        EXPECT_EQ(Run(), c.outcome);
        EXPECT_EQ(dialogs_.shown, (std::vector<RunMessage>{RunMessage::Confirm, c.last}));
        // notes holds one list per shown message: the confirmation carries none, and the last
        // message carries the missing rows in their order.
        EXPECT_EQ(dialogs_.notes, (std::vector<std::vector<std::string>>{{}, c.notes}));
        EXPECT_EQ(dialogs_.launched.size(), c.outcome == RunOutcome::Closed ? 1u : 0u);
    }
    // The notes come first, one per line joined by CRLF, then a blank line before the success
    // text.
    EXPECT_EQ(MessageBoxText(RunMessage::Success, {faceNote, poseNote}),
              faceNote + "\r\n" + poseNote + "\r\n\r\n" + "成功した模様です。Ruvelleを起動します　　");
    EXPECT_EQ(MessageBoxText(RunMessage::NoEntry, {}), "キャラクタ表の画像は一つも作成できませんでした　　");
}

// An Error from the converter leaves RunBuildCommand unchanged, after the confirmation and with no
// closing message, and the files the converter wrote stay.
TEST_F(RunCommandTest, AConversionErrorEndsTheRunAndKeepsWhatWasWritten)
{
    thrown_ = FileOpenError(data_);
    onConvert_ = [&](const CharacterJob& job) { WriteText(job.outputDir / "001.BMP", "written"); };
    try {
        Run();
        ADD_FAILURE() << "the error was swallowed";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), FileOpenError(data_).what());
    }
    EXPECT_EQ(dialogs_.shown, std::vector<RunMessage>{RunMessage::Confirm});
    EXPECT_EQ(ReadText(characterFolder_ / "001.BMP"), "written");
    EXPECT_TRUE(dialogs_.launched.empty());
}

// What a window's button shows for each way the conversion can end: the
// tool's own error text, the memory text when memory runs out, any other
// exception's text; never an exception out of the handler.
TEST_F(RunCommandTest, FromAButtonEveryErrorBecomesTheErrorBoxText)
{
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"tool's error", [&] { throw FileOpenError(data_); }, FileOpenError(data_).what()},
        {"out of memory", [] { throw std::bad_alloc(); }, OutOfMemoryError().what()},
        {"other exception", [] { throw std::runtime_error("unexpected"); }, "unexpected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The return after raise only gives the lambda its Conversion type; each case's raise
        // always throws first.
        const Converter convert = [&](const CharacterJob&) -> Conversion {
            c.raise();
            return {kBuildDone, {}, false};
        };
        const ButtonRun run = RunBuildCommandFromButton(
            RunRequest{Text(index_), Text(host_), convert, ChooseTextureFolder()}, state_, dialogs_);
        // The exception does not leave the call: the run stops and failure holds the text the
        // error box would show.
        EXPECT_EQ(run.outcome, RunOutcome::Stopped);
        ASSERT_TRUE(run.failure.has_value());
        EXPECT_EQ(*run.failure, c.expected);
    }
    // A converter that finishes sets no failure, and the run closes.
    const ButtonRun done = RunBuildCommandFromButton(RunRequest{Text(index_), Text(host_),
                                                                [](const CharacterJob&) {
                                                                    return Conversion{kBuildDone, {}, false};
                                                                },
                                                                ChooseTextureFolder()},
                                                     state_, dialogs_);
    EXPECT_EQ(done.outcome, RunOutcome::Closed);
    EXPECT_FALSE(done.failure.has_value());
}

// The converter's new file replaces the old one of the same name, and files it does not write stay
// as they were.
TEST_F(RunCommandTest, AnExistingCharacterFolderIsReused)
{
    WriteText(characterFolder_ / "001.BMP", "old picture");
    WriteText(characterFolder_ / "mine.txt", "the user's");
    onConvert_ = [&](const CharacterJob& job) { WriteText(job.outputDir / "001.BMP", "new picture"); };
    EXPECT_EQ(Run(), RunOutcome::Closed);
    EXPECT_EQ(ReadText(characterFolder_ / "001.BMP"), "new picture");
    EXPECT_EQ(ReadText(characterFolder_ / "mine.txt"), "the user's");
}

// A file where B goes is not reported by the run itself: the conversion still runs once, and its
// error is what reaches the caller.
TEST_F(RunCommandTest, AFolderThatCannotBeMadeIsLeftToTheConversionToReport)
{
    WriteText(characterFolder_, "a file where the folder goes");
    thrown_ = FileCreateError(characterFolder_ / "001.BMP");
    EXPECT_THROW(Run(), Error);
    EXPECT_EQ(jobs_.size(), 1u);
    EXPECT_EQ(dialogs_.shown, std::vector<RunMessage>{RunMessage::Confirm});
}

TEST_F(RunCommandTest, FolderNamesEndingInSoOrHyoKeepTheirLastCharacter)
{
    // ソ and 表 end in the byte 0x5C in Shift-JIS; here they must stay whole.
    const std::filesystem::path game = folder_ / PathFromText("表");
    // Paths are built from text so that each name is taken whole and no byte of it is read as a
    // separator.
    const std::filesystem::path hostFolder = folder_ / PathFromText("ソ");
    WriteText(game / "TH2Data.000", "PACK");
    WriteText(game / "TH2Data.001", "data");
    WriteText(hostFolder / "Ruvelle.exe", "host");
    // The data path and B must be derived from these folders with their last characters intact.
    EXPECT_EQ(Run(Text(game / "TH2Data.000"), Text(hostFolder / "Ruvelle.exe")), RunOutcome::Closed);
    EXPECT_EQ(state_.DataPath, game / "TH2Data.001");
    EXPECT_EQ(state_.OutputDir, hostFolder / "B");
    EXPECT_TRUE(std::filesystem::is_directory(hostFolder / "B"));
}

TEST(RunMessageTextTest, EveryMessageEndsInTwoIdeographicSpaces)
{
    const std::string ideographicSpaces = "\u3000\u3000";
    // The loop assumes the message values run from 1 to 7.
    for (int number = 1; number <= 7; ++number) {
        const RunMessageText message = MessageTextOf(static_cast<RunMessage>(number));
        // Guards the substr below against a text shorter than the suffix.
        ASSERT_GE(message.text.size(), ideographicSpaces.size()) << number;
        EXPECT_EQ(message.text.substr(message.text.size() - ideographicSpaces.size()), ideographicSpaces) << number;
        // Messages 4 and 6 ask with OK and Cancel; only 6 has the information icon, all others the
        // warning icon.
        const bool asks = number == 4 || number == 6;
        EXPECT_EQ(message.buttons, asks ? RunButtons::OkCancel : RunButtons::Ok) << number;
        EXPECT_EQ(message.icon, number == 6 ? RunIcon::Information : RunIcon::Warning) << number;
    }
    // The confirmation's text puts a blank line between the question and the note in parentheses.
    EXPECT_EQ(MessageTextOf(RunMessage::Confirm).text,
              std::string("実行しますか？") + "\r\n\r\n" + "（実行前にRuvelleが実行中なら終了してください）　　");
}

}  // namespace
}  // namespace pomvella
