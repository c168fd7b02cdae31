// The run button through the window: what it hands the run command, and how
// the window ends up.
#include <fstream>
#include <memory>
#include <optional>

#include <QTest>

#include "app/run/PathRules.h"
#include "app/window/StartFromArguments.h"
#include "app/window/TForm1.h"
#include "base/Error.h"
#include "character/BuildCharacterFiles.h"
#include "imaging/BmpReader.h"
#include "imaging/BmpWriter.h"
#include "imaging/PictureOps.h"
#include "tests/support/TempFolder.h"
#include "tests/window/ScriptedFormDialogs.h"
#include "tools/SampleArchive.h"

namespace pomvella {

using testing::ScriptedFormDialogs;

namespace {

void Touch(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "x";
}

// Turns a path into the text a user would type into a box.
QString BoxText(const std::filesystem::path& path) { return QString::fromStdString(PathText(path)); }

}  // namespace

class RunTest : public QObject {
    Q_OBJECT

private:
    void MakeForm()
    {
        auto dialogs = std::make_unique<ScriptedFormDialogs>();
        dialogs_ = dialogs.get();
        jobs_.clear();
        form_ = std::make_unique<TForm1>(
            [this](const CharacterJob& job) -> Conversion {
                jobs_.push_back(job);
                if (realConversion_) {
                    CharacterJob local = job;
                    // The job is copied so that only the texture folder changes; everything else
                    // the window built is kept.
                    local.textureFolder = *folder_ / "textures";  // not the shared build folder
                    std::filesystem::create_directories(local.textureFolder);
                    return {BuildCharacterFiles(local), {}, false};
                }
                if (thrown_) {
                    // The error is copied and cleared before it is thrown, so only the next press
                    // fails and a later press runs normally.
                    const Error error = *thrown_;
                    thrown_.reset();
                    throw error;
                }
                return {result_, {}, false};
            },
            nullptr, std::move(dialogs));
        // The window is shown so that tests can tell by isVisible whether a run closed it.
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    }

    // Fills both boxes with files that pass every check.
    void FillBoxes()
    {
        form_->edSrc.setText(BoxText(index_));
        form_->edDst.setText(BoxText(host_));
    }

    std::unique_ptr<testing::TempFolder> folder_;
    std::filesystem::path index_;
    std::filesystem::path host_;
    std::unique_ptr<TForm1> form_;
    ScriptedFormDialogs* dialogs_ = nullptr;
    std::vector<CharacterJob> jobs_;
    int result_ = kBuildDone;
    std::optional<Error> thrown_;
    bool realConversion_ = false;

private slots:
    // Besides the index, a second file is created next to it, which the run expects to find as the
    // data file.
    void init()
    {
        folder_ = std::make_unique<testing::TempFolder>();
        index_ = *folder_ / "game" / "TH2Data.000";
        host_ = *folder_ / "Program FIles" / "Ruvelle" / "Ruvelle.exe";
        Touch(index_);
        Touch(index_.parent_path() / "TH2Data.001");
        Touch(host_);
        result_ = kBuildDone;
        thrown_.reset();
        realConversion_ = false;
        MakeForm();
    }
    void cleanup()
    {
        // The window is destroyed before the temporary folder it points into.
        form_.reset();
        folder_.reset();
    }

    void TheRealConversionWritesTheCharacterSetBesideTheHost()
    {
        // A sample archive with default options replaces the two placeholder files, so the real
        // build has genuine records to read.
        sample::WriteSampleArchive(sample::MakeSampleArchive(sample::SampleArchiveOptions{}), index_,
                                   index_.parent_path() / "TH2Data.001");
        realConversion_ = true;
        FillBoxes();
        form_->btExec.click();
        QVERIFY(dialogs_->errorBoxes.empty());
        QCOMPARE(dialogs_->run.shown, (std::vector<RunMessage>{RunMessage::Confirm, RunMessage::Success}));
        for (const char* name : {"000.NAD", "001.BMP", "002.BMP", "003.BMP"})
            QVERIFY2(std::filesystem::is_regular_file(host_.parent_path() / "B" / name), name);
        QCOMPARE(std::filesystem::file_size(host_.parent_path() / "B" / "000.NAD"), std::uintmax_t{38499});
        QVERIFY(!form_->isVisible());
    }

    void AFailedCheckKeepsTheWindow()
    {
        // With the source box empty the check stops at the first message, and the conversion is
        // never reached.
        form_->btExec.click();  // edSrc is empty
        QCOMPARE(dialogs_->run.shown, std::vector<RunMessage>{RunMessage::IndexMissing});
        QVERIFY(form_->isVisible());
        QVERIFY(jobs_.empty());
    }

    void ASuccessfulRunStartsTheHostAndClosesTheWindow()
    {
        FillBoxes();
        form_->btExec.click();
        QCOMPARE(jobs_.size(), std::size_t{1});
        QCOMPARE(jobs_[0].indexPath, index_);
        QCOMPARE(form_->IndexPath, PathText(index_));
        QCOMPARE(form_->DataPath, index_.parent_path() / "TH2Data.001");
        QCOMPARE(form_->OutputDir, host_.parent_path() / "B");
        // With the default scripted answers the host is launched exactly once, with the path from
        // the destination box.
        QCOMPARE(dialogs_->run.launched, std::vector<std::filesystem::path>{host_});
        QVERIFY(!form_->isVisible());
    }

    void CancelAtTheSuccessMessageStillCloses()
    {
        FillBoxes();
        // Declining at the success message skips the launch, yet the window still closes.
        dialogs_->run.answers[RunMessage::Success] = false;
        form_->btExec.click();
        QVERIFY(dialogs_->run.launched.empty());
        QVERIFY(!form_->isVisible());
    }

    void AWrongArchiveKeepsTheWindow()
    {
        FillBoxes();
        result_ = kBuildNotPackArchive;
        form_->btExec.click();
        QCOMPARE(dialogs_->run.shown, (std::vector<RunMessage>{RunMessage::Confirm, RunMessage::NotPackArchive}));
        // The output folder exists even though the conversion failed, so it is created before the
        // conversion is called.
        QVERIFY(std::filesystem::is_directory(host_.parent_path() / "B"));
        QVERIFY(form_->isVisible());
    }

    void AWindowStartedWithATableOfPictureFilesBuildsWithoutAnArchive()
    {
        // A picture of a white square on black beside the table; the seed turns the black lime.
        Picture picture(PixelFormat::Bgr24, 8, 8);
        FillRect(picture, Rect{2, 2, 6, 6}, kWhite);
        std::filesystem::create_directories(*folder_ / "tables");
        SaveBmp24(picture, *folder_ / "tables" / "pose.bmp");
        const std::filesystem::path table = *folder_ / "tables" / "mine.toml";
        std::ofstream(table) << "[[picture]]\noutput = \"001.BMP\"\nfile = \"pose.bmp\"\n"
                                "size = [8, 8]\nseeds = [[0, 0]]\n";
        ScriptedFormDialogs startDialogs;
        // A table passed as the argument yields a start whose needsArchive is false, which lets
        // the run pass with an empty index box.
        const auto start = StartFromArguments({QStringLiteral("pomvella"), BoxText(table)}, startDialogs);
        QVERIFY(start.has_value());
        QVERIFY(!start->needsArchive);

        auto dialogs = std::make_unique<ScriptedFormDialogs>();
        dialogs_ = dialogs.get();
        form_ = std::make_unique<TForm1>(start->convert, nullptr, std::move(dialogs));
        form_->NeedsArchive = start->needsArchive;
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->edDst.setText(BoxText(host_));  // the index box stays empty
        form_->btExec.click();
        QVERIFY(dialogs_->errorBoxes.empty());
        QCOMPARE(dialogs_->run.shown, (std::vector<RunMessage>{RunMessage::Confirm, RunMessage::Success}));
        const Picture made = LoadBmpFile(host_.parent_path() / "B" / "001.BMP");
        // The seed at (0, 0) turns the black around the square lime, while the white square itself
        // is unchanged.
        QVERIFY(made.PixelAt(0, 0) == kLime);
        QVERIFY(made.PixelAt(3, 3) == kWhite);
        QVERIFY(!form_->isVisible());
    }

    void AConversionErrorIsShownAndTheButtonWorksAgain()
    {
        FillBoxes();
        thrown_ = FileOpenError(index_);
        form_->btExec.click();
        // The error box shows the message built from the path that failed to open.
        const std::string shown = "ﾌｧｲﾙ " + PathText(index_) + " は開けません.";
        QCOMPARE(dialogs_->errorBoxes, std::vector<std::string>{shown});
        QVERIFY(form_->isVisible());
        // OutputDir is set before the conversion runs, so it survives a thrown error.
        QCOMPARE(form_->OutputDir, host_.parent_path() / "B");  // written before the error

        form_->btExec.click();  // the next press runs afresh
        QCOMPARE(jobs_.size(), std::size_t{2});
        // The second press adds a job but no new error box, and its success closes the window.
        QCOMPARE(dialogs_->errorBoxes.size(), std::size_t{1});
        QVERIFY(!form_->isVisible());
    }
};

}  // namespace pomvella

QTEST_MAIN(pomvella::RunTest)
#include "RunTest.moc"
