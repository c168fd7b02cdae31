// The editor as a person uses it: an archive and a table opened, a row
// chosen, the crop's right edge dragged, a seed clicked, undo, save, build;
// the saved table, the build and the preview on screen compared with what
// a hand-written table gives through pomvella-cli.
#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "app/editor-form/EditorStart.h"
#include "app/editor-form/EditorTexts.h"
#include "app/editor-window/EditorWindow.h"
#include "imaging/BmpReader.h"
#include "tests/editor-window/ScriptedEditorDialogs.h"
#include "tests/support/PictureRowText.h"
#include "tests/support/TempFolder.h"
#include "tools/SampleArchive.h"

using namespace pomvella;
using pomvella::testing::PictureTableText;
using pomvella::testing::ScriptedEditorDialogs;
using pomvella::testing::TempFolder;

namespace {

const std::string kOpenedTable = "# 試験用の表: 保存するとこのｺﾒﾝﾄは消えてよい\nname = \"試験の表\"\n\n" +
                                 PictureTableText({.output = "001.BMP",
                                                   .entry = "C00210020.BM2",
                                                   .crop = std::array{150, 120, 250, 220},
                                                   .size = {50, 50},
                                                   .seeds = {{0, 0}}}) +
                                 "\n" +
                                 PictureTableText({.output = "002.BMP",
                                                   .entry = "C00210071.BM2",
                                                   .crop = std::array{0, 0, 100, 100},
                                                   .size = {40, 40},
                                                   .seeds = {{0, 0}}});

// The first row after the session: right edge dragged 15 pixels to the
// right, the top typed as 125, the seed (30, 40) added. Written out as the
// table writer must write it, comment gone.
constexpr const char* kEditedTable = R"(name = "試験の表"

[[picture]]
output = "001.BMP"
entry = "C00210020.BM2"
crop = [150, 125, 265, 220]
size = [50, 50]
seeds = [[0, 0], [30, 40]]

[[picture]]
output = "002.BMP"
entry = "C00210071.BM2"
crop = [0, 0, 100, 100]
size = [40, 40]
seeds = [[0, 0]]
)";

void WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream(file, std::ios::binary) << text;
}

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

QPoint ViewPoint(const SourceView& view, double x, double y)
{
    const PicturePoint at = view.Zoom().ToView(PicturePoint{x, y});
    return QPoint(static_cast<int>(at.x), static_cast<int>(at.y));
}

// The character file's row with a fill, for the views' own gestures.
const std::string kFaceTable = PictureTableText({.output = "000.NAD",
                                                 .entry = "C00200120.BM2",
                                                 .crop = std::array{150, 120, 250, 220},
                                                 .size = {200, 186},
                                                 .seeds = {{0, 0}},
                                                 .fill = std::array{100, 0, 110, 186}});

void Wheel(QWidget& widget, int steps)
{
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), QPoint(0, steps * 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// The centre of picture pixel (x, y) in the output view.
QPoint OutputPoint(const OutputView& view, int x, int y)
{
    return view.Origin() + QPoint(x * view.Zoom() + view.Zoom() / 2, y * view.Zoom() + view.Zoom() / 2);
}

// A written picture's colour, through the palette for an 8-bit one.
Rgb ColourAt(const Picture& picture, int x, int y)
{
    if (picture.Format() == PixelFormat::Bgr24)
        return picture.PixelAt(x, y);
    return picture.Palette().at(picture.Row(y)[static_cast<std::size_t>(x)]);
}

// What the output view shows against the picture a build wrote, pixel by
// pixel at each pixel's centre, away from the seeds' crosses and numbers and
// from the fill's outline drawn over it. Empty when they agree.
QString CompareShownWithWritten(OutputView& view, const TableRow& row, const Picture& written)
{
    const QImage shown = view.grab().toImage();
    if (written.Width() != row.width || written.Height() != row.height)
        return QStringLiteral("the written picture is %1 x %2").arg(written.Width()).arg(written.Height());
    std::vector<QPoint> seedCentres;
    for (const Point& seed : row.seeds)
        seedCentres.push_back(OutputPoint(view, seed.x, seed.y));
    int compared = 0;
    for (int y = 0; y < written.Height(); ++y) {
        for (int x = 0; x < written.Width(); ++x) {
            const QPoint at = OutputPoint(view, x, y);
            const bool marked = std::any_of(seedCentres.begin(), seedCentres.end(), [&at](const QPoint& centre) {
                return at.x() >= centre.x() - 8 && at.x() <= centre.x() + 40 && at.y() >= centre.y() - 24 &&
                       at.y() <= centre.y() + 8;
            });
            const bool outline =
                row.fill && x >= row.fill->left - 1 && x <= row.fill->right && y >= row.fill->top - 1 &&
                y <= row.fill->bottom &&
                (x <= row.fill->left || x >= row.fill->right - 1 || y <= row.fill->top || y >= row.fill->bottom - 1);
            if (marked || outline)
                continue;
            const Rgb expected = ColourAt(written, x, y);
            const QRgb pixel = shown.pixel(at);
            if (qRed(pixel) != expected.red || qGreen(pixel) != expected.green || qBlue(pixel) != expected.blue)
                return QStringLiteral("pixel (%1, %2) differs: shown %3 %4 %5, written %6 %7 %8, zoom %9")
                    .arg(x)
                    .arg(y)
                    .arg(qRed(pixel))
                    .arg(qGreen(pixel))
                    .arg(qBlue(pixel))
                    .arg(expected.red)
                    .arg(expected.green)
                    .arg(expected.blue)
                    .arg(view.Zoom());
            ++compared;
        }
    }
    if (compared <= written.Width() * written.Height() / 2)
        return QStringLiteral("only %1 pixels compared").arg(compared);
    return {};
}

std::filesystem::path PictureFixture(const char* name)
{
    return std::filesystem::path(POMVELLA_TEST_DATA_DIR) / "pictures" / name;
}

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A pixel of a reference file: width and height as 32-bit little-endian
// numbers, then RGBA bytes row by row.
Rgb ReferencePixel(const std::filesystem::path& file, int x, int y)
{
    const std::string bytes = ReadText(file);
    const auto width = static_cast<std::size_t>(static_cast<std::uint8_t>(bytes.at(0))) |
                       static_cast<std::size_t>(static_cast<std::uint8_t>(bytes.at(1))) << 8;
    const std::size_t at = 8 + (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
    return Rgb{static_cast<std::uint8_t>(bytes.at(at)), static_cast<std::uint8_t>(bytes.at(at + 1)),
               static_cast<std::uint8_t>(bytes.at(at + 2))};
}

// The picture of a written character file: the bytes between its 223-byte
// header and 12-byte trailer are an 8-bit BMP file without its 14-byte file
// header (info header, 256 colours, rows).
Picture NadFilePicture(const std::filesystem::path& file)
{
    const std::string bytes = ReadText(file);
    constexpr std::size_t header = 223, trailer = 12, fileHeader = 14;
    std::string bmp = "BM";
    const auto put32 = [&bmp](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bmp += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const std::size_t body = bytes.size() - header - trailer;
    put32(static_cast<std::uint32_t>(fileHeader + body));
    put32(0);
    put32(static_cast<std::uint32_t>(fileHeader + 40 + 256 * 4));
    bmp += bytes.substr(header, body);
    return DecodeBmp(ByteSpan(reinterpret_cast<const std::uint8_t*>(bmp.data()), bmp.size()));
}

}  // namespace

class EditorSessionTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempFolder> folder_;
    std::filesystem::path index_;
    ScriptedEditorDialogs* dialogs_ = nullptr;
    std::unique_ptr<EditorWindow> window_;

    // Whether the sample archive is opened with a table; a table of picture
    // files alone needs none.
    enum class Archive { Open, None };

    // A window over table, the sample archive opened first unless archive says not.
    void OpenWindow(const std::string& table, Archive archive = Archive::Open)
    {
        WriteText(*folder_ / "table.toml", table);
        auto dialogs = std::make_unique<ScriptedEditorDialogs>();
        dialogs_ = dialogs.get();
        window_ = std::make_unique<EditorWindow>(std::move(dialogs));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        if (archive == Archive::Open)
            QVERIFY(window_->OpenArchive(index_));
        QVERIFY(window_->OpenTable(*folder_ / "table.toml"));
    }

    // A window over a table of one row made from a picture file, 001.BMP
    // with one seed; no archive is open.
    void OpenPictureFile(const char* file, std::array<int, 2> size, std::array<int, 2> seed,
                         std::optional<std::array<int, 3>> background)
    {
        OpenWindow(PictureTableText(
                       {.output = "001.BMP", .file = file, .size = size, .seeds = {seed}, .background = background}),
                   Archive::None);
    }

    // An empty Ruvelle.exe in the named folder of the test's folder.
    std::filesystem::path MakeHost(const char* name)
    {
        const std::filesystem::path host = *folder_ / name / "Ruvelle.exe";
        std::filesystem::create_directories(host.parent_path());
        WriteText(host, "");
        return host;
    }

    // The window's Build into a host in the named folder, the start of
    // Ruvelle declined; the folder the outputs go into.
    std::filesystem::path BuildFromWindow(const char* name)
    {
        const std::filesystem::path host = MakeHost(name);
        dialogs_->hosts.push_back(host);
        dialogs_->run.answers[RunMessage::Success] = false;
        window_->actionBuild.trigger();
        return host.parent_path() / "B";
    }

    // pomvella-cli build of table into the host in "cli" (whose outputs go
    // into CliOutputs()), over the sample archive unless archive says not;
    // its exit status, -1 when it did not finish.
    int BuildWithCli(const std::filesystem::path& table, Archive archive)
    {
        QStringList arguments{QStringLiteral("build")};
        if (archive == Archive::Open)
            arguments << QString::fromStdString(index_.string());
        arguments << QString::fromStdString(MakeHost("cli").string()) << QStringLiteral("--yes")
                  << QStringLiteral("--table") << QString::fromStdString(table.string());
        QProcess cli;
        cli.start(QStringLiteral(POMVELLA_CLI), arguments);
        return cli.waitForFinished(60000) ? cli.exitCode() : -1;
    }

    std::filesystem::path CliOutputs() const { return *folder_ / "cli" / "B"; }

    // Saves the window's table and builds it with pomvella-cli, no archive;
    // the picture written for the first row.
    Picture SaveAndBuildWithCli()
    {
        dialogs_->tablesToSave.push_back(*folder_ / "saved.toml");
        if (!window_->SaveAs() || BuildWithCli(*folder_ / "saved.toml", Archive::None) != 0)
            return Picture();
        return LoadBmpFile(CliOutputs() / window_->Document().Row(0).output);
    }

private slots:
    void init()
    {
        folder_ = std::make_unique<TempFolder>();
        index_ = *folder_ / "TH2Data.000";
        sample::SampleArchiveOptions options;
        options.textureWidth = 412;
        options.textureHeight = 384;
        sample::WriteSampleArchive(sample::MakeSampleArchive(options), index_, *folder_ / "TH2Data.001");
    }

    void cleanup()
    {
        window_.reset();
        folder_.reset();
    }

    void ASessionSavesTheTableAndBuildsWhatTheHandWrittenTableBuilds()
    {
        OpenWindow(kOpenedTable);
        EditorWindow& window = *window_;
        QCOMPARE(window.rowsList.topLevelItemCount(), 2);
        QVERIFY(!window.windowTitle().contains(QLatin1Char('*')));
        QVERIFY(window.windowTitle().startsWith(QStringLiteral("試験の表")));

        // The row is chosen in the list; its texture arrives from the loader.
        QTest::mouseClick(window.rowsList.viewport(), Qt::LeftButton, {},
                          window.rowsList.visualItemRect(window.rowsList.topLevelItem(0)).center());
        QCOMPARE(window.SelectedRow(), std::optional<std::size_t>(0));
        QTRY_VERIFY(window.SourceReady());

        // At 1:1 the crop's right edge is dragged 15 pixels to the right.
        window.actionZoom1.trigger();
        QCOMPARE(window.sourceView.Zoom().Zoom(), 1.0);
        const QPoint edge = ViewPoint(window.sourceView, 250, 170);
        QVERIFY(window.sourceView.rect().contains(edge + QPoint(15, 0)));
        QTest::mousePress(&window.sourceView, Qt::LeftButton, {}, edge);
        QTest::mouseMove(&window.sourceView, edge + QPoint(8, 0));
        QTest::mouseMove(&window.sourceView, edge + QPoint(15, 0));
        QTest::mouseRelease(&window.sourceView, Qt::LeftButton, {}, edge + QPoint(15, 0));
        QCOMPARE(window.Document().Row(0).crop, (Rect{150, 120, 265, 220}));
        // The fields follow the mouse, and the rectangle follows the fields.
        QCOMPARE(window.cropRight.value(), 265);
        window.cropTop.setValue(125);
        QCOMPARE(window.Document().Row(0).crop, (Rect{150, 125, 265, 220}));
        QVERIFY(window.windowTitle().contains(QLatin1Char('*')));

        // A click on the output adds a seed; a second one is undone, redone
        // and undone again with the keys.
        QTest::mouseClick(&window.outputView, Qt::LeftButton, {}, OutputPoint(window.outputView, 30, 40));
        QTest::mouseClick(&window.outputView, Qt::LeftButton, {}, OutputPoint(window.outputView, 5, 5));
        QCOMPARE(window.Document().Row(0).seeds, (std::vector<Point>{{0, 0}, {30, 40}, {5, 5}}));
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.Document().Row(0).seeds, (std::vector<Point>{{0, 0}, {30, 40}}));
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(window.Document().Row(0).seeds.size(), std::size_t(3));
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(window.Document().Row(0).seeds, (std::vector<Point>{{0, 0}, {30, 40}}));

        // Saved over the opened file: the note about comments, once.
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(ReadText(*folder_ / "table.toml"), std::string(kEditedTable));
        QCOMPARE(dialogs_->notes, (std::vector<std::string>{std::string(editor_text::kCommentsMayBeLost)}));
        QVERIFY(!window.windowTitle().contains(QLatin1Char('*')));
        QVERIFY(dialogs_->errorBoxes.empty());

        // Built into a host through the run command; the start is declined.
        const std::filesystem::path built = BuildFromWindow("editor");
        QVERIFY2(dialogs_->errorBoxes.empty(), dialogs_->errorBoxes.empty() ? "" : dialogs_->errorBoxes[0].c_str());
        QCOMPARE(dialogs_->run.shown, (std::vector<RunMessage>{RunMessage::Confirm, RunMessage::Success}));
        QCOMPARE(dialogs_->hostQuestions, 1);

        // pomvella-cli over the hand-written table.
        WriteText(*folder_ / "expected.toml", kEditedTable);
        QCOMPARE(BuildWithCli(*folder_ / "expected.toml", Archive::Open), 0);
        for (const char* output : {"001.BMP", "002.BMP"}) {
            const std::string bytes = ReadText(built / output);
            QVERIFY2(!bytes.empty(), output);
            QVERIFY2(bytes == ReadText(CliOutputs() / output), output);
        }

        // The preview on screen has the pixels of the file the build wrote.
        QVERIFY(window.Preview().has_value());
        const QString difference =
            CompareShownWithWritten(window.outputView, window.Document().Row(0), LoadBmpFile(CliOutputs() / "001.BMP"));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void ABrokenRuleIsShownAndRefusesSave()
    {
        OpenWindow(kOpenedTable);
        EditorWindow& window = *window_;
        window.SelectRow(1);
        // The right edge typed left of the left one.
        window.cropRight.setValue(0);
        window.cropLeft.setValue(0);
        QVERIFY(!window.ruleLabel.text().isEmpty());
        QVERIFY(!window.rowsList.topLevelItem(1)->toolTip(0).isEmpty());
        QVERIFY(window.rowsList.topLevelItem(0)->toolTip(0).isEmpty());
        QVERIFY(!window.Save());
        QCOMPARE(dialogs_->errorBoxes.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(dialogs_->errorBoxes[0]).startsWith(QStringLiteral("2 番目の画像: ")));
        QCOMPARE(ReadText(*folder_ / "table.toml"), std::string(kOpenedTable));
        // Build refuses too, before asking for the host.
        window.actionBuild.trigger();
        QCOMPARE(dialogs_->errorBoxes.size(), std::size_t(2));
        QCOMPARE(dialogs_->hostQuestions, 0);
    }

    void UnsavedChangesAreAskedAboutBeforeTheyAreLost()
    {
        OpenWindow(kOpenedTable);
        EditorWindow& window = *window_;
        window.actionAddRow.trigger();
        QCOMPARE(window.Document().Table().rows.size(), std::size_t(3));
        dialogs_->unsavedAnswer = UnsavedAnswer::Cancel;
        window.actionNew.trigger();
        QCOMPARE(dialogs_->unsavedQuestions, 1);
        QCOMPARE(window.Document().Table().rows.size(), std::size_t(3));
        QVERIFY(!window.close());
        QCOMPARE(dialogs_->unsavedQuestions, 2);
        dialogs_->unsavedAnswer = UnsavedAnswer::Discard;
        window.actionNew.trigger();
        QCOMPARE(window.Document().Table(), BuiltInCharacterTable());
        QVERIFY(!window.Document().IsModified());
        QVERIFY(window.close());
        QCOMPARE(dialogs_->unsavedQuestions, 3);
    }

    void RowsAreAddedDuplicatedMovedAndRemoved()
    {
        OpenWindow(kOpenedTable);
        EditorWindow& window = *window_;
        window.SelectRow(0);
        window.actionDuplicateRow.trigger();
        QCOMPARE(window.SelectedRow(), std::optional<std::size_t>(1));
        QCOMPARE(window.Document().Row(1).entry, std::string("C00210020.BM2"));
        window.actionMoveRowDown.trigger();
        QCOMPARE(window.SelectedRow(), std::optional<std::size_t>(2));
        QCOMPARE(window.rowsList.topLevelItem(2)->text(1), QStringLiteral("C00210020.BM2"));
        QCOMPARE(window.rowsList.topLevelItem(1)->text(0), QStringLiteral("002.BMP"));
        // The duplicate names the same output: both copies are marked.
        QVERIFY(!window.rowsList.topLevelItem(2)->toolTip(0).isEmpty());
        window.actionRemoveRow.trigger();
        QCOMPARE(window.Document().Table().rows.size(), std::size_t(2));
        QVERIFY(window.rowsList.topLevelItem(1)->toolTip(0).isEmpty());

        // A source is chosen for the selected row by picking it in the list.
        window.SelectRow(1);
        const QList<QListWidgetItem*> found =
            window.sourcesList.findItems(QStringLiteral("C00200120.BM2"), Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        window.sourcesList.setCurrentItem(found.front());
        window.actionUseSource.trigger();
        QCOMPARE(window.Document().Row(1).entry, std::string("C00200120.BM2"));
        QVERIFY(found.front()->font().bold());
        window.filterBox.setText(QStringLiteral("c0020"));
        QVERIFY(!window.sourcesList.isRowHidden(window.sourcesList.row(found.front())));
        window.filterBox.setText(QStringLiteral("nothing like it"));
        QVERIFY(window.sourcesList.isRowHidden(window.sourcesList.row(found.front())));
    }

    void TheViewsTurnTheWheelKeysAndMouseIntoEdits()
    {
        OpenWindow(kFaceTable);
        EditorWindow& window = *window_;
        QTRY_VERIFY(window.SourceReady());
        QVERIFY(window.Preview() && window.Preview()->reduced);

        // The wheel steps between the zooms, around the pointer.
        window.actionZoom2.trigger();
        Wheel(window.sourceView, 1);
        QCOMPARE(window.sourceView.Zoom().Zoom(), 4.0);
        Wheel(window.sourceView, 1);
        QCOMPARE(window.sourceView.Zoom().Zoom(), 8.0);
        Wheel(window.sourceView, -2);
        QCOMPARE(window.sourceView.Zoom().Zoom(), 2.0);

        // Arrows nudge the crop, Shift by ten; each nudge is one undo step.
        window.sourceView.setFocus();
        QTest::keyClick(&window.sourceView, Qt::Key_Right);
        QTest::keyClick(&window.sourceView, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(window.Document().Row(0).crop, (Rect{151, 130, 251, 230}));
        QCOMPARE(window.cropTop.value(), 130);
        window.actionUndo.trigger();
        QCOMPARE(window.Document().Row(0).crop, (Rect{151, 120, 251, 220}));

        // A seed dragged is one undo step.
        OutputView& output = window.outputView;
        QTest::mousePress(&output, Qt::LeftButton, {}, OutputPoint(output, 0, 0));
        QTest::mouseMove(&output, OutputPoint(output, 4, 6));
        QTest::mouseMove(&output, OutputPoint(output, 10, 12));
        QTest::mouseRelease(&output, Qt::LeftButton, {}, OutputPoint(output, 10, 12));
        QCOMPARE(window.Document().Row(0).seeds, (std::vector<Point>{{10, 12}}));
        window.actionUndo.trigger();
        QCOMPARE(window.Document().Row(0).seeds, (std::vector<Point>{{0, 0}}));
        window.actionRedo.trigger();
        QCOMPARE(window.Document().Row(0).seeds, (std::vector<Point>{{10, 12}}));

        // The fill moves whole when dragged from inside.
        QTest::mousePress(&output, Qt::LeftButton, {}, OutputPoint(output, 105, 90));
        QTest::mouseMove(&output, OutputPoint(output, 115, 95));
        QTest::mouseRelease(&output, Qt::LeftButton, {}, OutputPoint(output, 115, 95));
        QCOMPARE(window.Document().Row(0).fill, std::optional<Rect>(Rect{110, 5, 120, 191}));

        // The fill's fields follow it and lead it; the box clears it and
        // starts a new one at the picture's right edge.
        QCOMPARE(window.fillRight.value(), 120);
        window.fillBottom.setValue(186);
        QCOMPARE(window.Document().Row(0).fill, std::optional<Rect>(Rect{110, 5, 120, 186}));
        window.fillBox.setChecked(false);
        QCOMPARE(window.Document().Row(0).fill, std::nullopt);
        QVERIFY(!window.fillLeft.isEnabled());
        window.fillBox.setChecked(true);
        QCOMPARE(window.Document().Row(0).fill, std::optional<Rect>(Rect{199, 0, 200, 186}));

        // A right-click removes a seed; Delete removes the one just added.
        QTest::mouseClick(&output, Qt::RightButton, {}, OutputPoint(output, 10, 12));
        QVERIFY(window.Document().Row(0).seeds.empty());
        QTest::mouseClick(&output, Qt::LeftButton, {}, OutputPoint(output, 3, 4));
        QCOMPARE(window.Document().Row(0).seeds, (std::vector<Point>{{3, 4}}));
        QTest::keyClick(&output, Qt::Key_Delete);
        QVERIFY(window.Document().Row(0).seeds.empty());
    }

    void TheFaceOnScreenHasTheColoursOfTheWrittenCharacterFile()
    {
        OpenWindow(kFaceTable);
        EditorWindow& window = *window_;
        QTRY_VERIFY(window.SourceReady());
        const std::filesystem::path built = BuildFromWindow("Ruvelle");
        QVERIFY(dialogs_->errorBoxes.empty());
        QCOMPARE(dialogs_->run.shown, (std::vector<RunMessage>{RunMessage::Confirm, RunMessage::Success}));
        const Picture written = NadFilePicture(built / "000.NAD");
        QCOMPARE(written.Format(), PixelFormat::Indexed8);
        const QString difference = CompareShownWithWritten(window.outputView, window.Document().Row(0), written);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void AFileDroppedOnTheWindowOpensAsWhatItHolds()
    {
        OpenWindow(kFaceTable);
        EditorWindow& window = *window_;
        WriteText(*folder_ / "other.toml", kOpenedTable);
        window.OpenDroppedFile(*folder_ / "other.toml");
        QCOMPARE(window.Document().Table().rows.size(), std::size_t(2));
        QCOMPARE(window.Document().File(), *folder_ / "other.toml");
        QCOMPARE(window.sourcesList.count(), 64);
        sample::SampleArchiveOptions options;
        options.recordCount = 10;
        const std::filesystem::path smaller = *folder_ / "small" / "TH2Data.000";
        std::filesystem::create_directories(smaller.parent_path());
        sample::WriteSampleArchive(sample::MakeSampleArchive(options), smaller, smaller.parent_path() / "TH2Data.001");
        window.OpenDroppedFile(smaller);
        QCOMPARE(window.sourcesList.count(), 10);
        QCOMPARE(window.Document().File(), *folder_ / "other.toml");
        QVERIFY(dialogs_->errorBoxes.empty());
        QVERIFY(dialogs_->run.shown.empty());
    }

    void APictureFileIsAddedAndPreviewedAsTheBuildWritesIt()
    {
        // A table of one picture-file row, no archive: the build needs none.
        const std::filesystem::path pictures = *folder_ / "pictures";
        std::filesystem::create_directories(pictures);
        std::filesystem::copy_file(PictureFixture("rgb24.bmp"), pictures / "rgb24.bmp");
        std::filesystem::copy_file(PictureFixture("rgba8.png"), pictures / "rgba8.png");
        OpenPictureFile("pictures/rgba8.png", {26, 18}, {0, 0}, std::array{0, 0, 0});
        EditorWindow& window = *window_;
        // The table's own picture file is listed, as the table names it.
        QCOMPARE(window.sourcesList.count(), 1);
        QCOMPARE(window.sourcesList.item(0)->data(Qt::UserRole).toString(), QStringLiteral("pictures/rgba8.png"));

        dialogs_->pictures.push_back(pictures / "rgb24.bmp");
        window.actionAddPicture.trigger();
        QCOMPARE(window.sourcesList.count(), 2);
        QVERIFY(window.sourcesList.item(1)->text().startsWith(Text(editor_text::kPictureFileMark)));
        QCOMPARE(window.Document().Row(0).file, std::string("pictures/rgb24.bmp"));
        QVERIFY(window.Document().Row(0).entry.empty());
        QTRY_VERIFY(window.SourceReady());

        // The preview has the pixels pomvella-cli writes from the saved table.
        QVERIFY(window.Preview().has_value());
        const QString difference =
            CompareShownWithWritten(window.outputView, window.Document().Row(0), SaveAndBuildWithCli());
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // Picking the other listed file makes it the source again.
        window.sourcesList.setCurrentRow(0);
        window.actionUseSource.trigger();
        QCOMPARE(window.Document().Row(0).file, std::string("pictures/rgba8.png"));
    }

    void ARowWithoutACropShowsItsWholePictureUntilOneIsMade()
    {
        // The fixture is 13 x 9; its row names no crop.
        std::filesystem::copy_file(PictureFixture("rgb24.bmp"), *folder_ / "rgb24.bmp");
        OpenPictureFile("rgb24.bmp", {26, 18}, {0, 0}, std::nullopt);
        EditorWindow& window = *window_;
        QTRY_VERIFY(window.SourceReady());
        QCOMPARE(window.rowsList.topLevelItem(0)->text(2), Text(editor_text::kWholePicture));
        const std::array shown{window.cropLeft.value(), window.cropTop.value(), window.cropRight.value(),
                               window.cropBottom.value()};
        QCOMPARE(shown, (std::array{0, 0, 13, 9}));
        // An edge typed makes it a crop of its own, the others kept.
        window.cropRight.setValue(10);
        QVERIFY(!window.Document().Row(0).wholePicture);
        QCOMPARE(window.Document().Row(0).crop, (Rect{0, 0, 10, 9}));
        window.actionUndo.trigger();
        QVERIFY(window.Document().Row(0).wholePicture);
        QCOMPARE(window.cropRight.value(), 13);
    }

    void APictureOutsideTheTablesFolderIsNamedByItsAbsolutePath()
    {
        TempFolder elsewhere;
        std::filesystem::copy_file(PictureFixture("rgb24.bmp"), elsewhere.Path() / "dropped.BMP");
        OpenWindow(kOpenedTable);
        EditorWindow& window = *window_;
        window.OpenDroppedFile(elsewhere.Path() / "dropped.BMP");
        const std::string expected = (elsewhere.Path() / "dropped.BMP").lexically_normal().string();
        QCOMPARE(window.Document().Row(0).file, expected);
        QCOMPARE(window.sourcesList.count(), 65);
        QCOMPARE(window.sourcesList.item(64)->data(Qt::UserRole).toString().toStdString(), expected);
        // The table itself was not replaced by the dropped file.
        QCOMPARE(window.Document().File(), *folder_ / "table.toml");
        QVERIFY(dialogs_->errorBoxes.empty());
    }

    void TheDropperTakesAPixelAsTheBackgroundInOneUndoStep()
    {
        const std::filesystem::path picture = *folder_ / "rgb24.bmp";
        std::filesystem::copy_file(PictureFixture("rgb24.bmp"), picture);
        OpenPictureFile("rgb24.bmp", {13, 9}, {0, 0}, std::array{1, 2, 3});
        EditorWindow& window = *window_;
        QTRY_VERIFY(window.SourceReady());
        QCOMPARE(window.rowsList.topLevelItem(0)->text(6), QStringLiteral("1, 2, 3"));
        QCOMPARE(window.backgroundBlue.value(), 3);

        // Pixel (5, 4) of the fixture, from its reference pixels.
        const Rgb expected = ReferencePixel(PictureFixture("rgb24.bmp.rgba"), 5, 4);
        window.actionPickBackground.trigger();
        QVERIFY(window.actionPickBackground.isChecked());
        const Rect cropBefore = window.Document().Row(0).crop;
        QTest::mouseClick(&window.sourceView, Qt::LeftButton, {}, ViewPoint(window.sourceView, 5.5, 4.5));
        QCOMPARE(window.Document().Row(0).background, expected);
        QCOMPARE(window.Document().Row(0).crop, cropBefore);
        QVERIFY(!window.actionPickBackground.isChecked());
        QCOMPARE(window.rowsList.topLevelItem(0)->text(6),
                 QStringLiteral("%1, %2, %3").arg(expected.red).arg(expected.green).arg(expected.blue));
        QCOMPARE(window.backgroundRed.value(), int(expected.red));

        window.actionUndo.trigger();
        QCOMPARE(window.Document().Row(0).background, (Rgb{1, 2, 3}));
        QVERIFY(!window.Document().CanUndo());

        // The field sets it too; without the dropper a click is the crop's.
        window.backgroundGreen.setValue(200);
        QCOMPARE(window.Document().Row(0).background, (Rgb{1, 200, 3}));
        QTest::mouseClick(&window.sourceView, Qt::LeftButton, {}, ViewPoint(window.sourceView, 5.5, 4.5));
        QCOMPARE(window.Document().Row(0).background, (Rgb{1, 200, 3}));
    }

    void ANewBackgroundRecomposesThePictureFileAsTheBuildDoes()
    {
        std::filesystem::copy_file(PictureFixture("palette-transparent.png"), *folder_ / "clear.png");
        OpenPictureFile("clear.png", {26, 18}, {25, 17}, std::nullopt);
        EditorWindow& window = *window_;
        QTRY_VERIFY(window.SourceReady());
        window.backgroundRed.setValue(12);
        window.backgroundGreen.setValue(200);
        window.backgroundBlue.setValue(90);
        QCOMPARE(window.Document().Row(0).background, (Rgb{12, 200, 90}));
        QTRY_VERIFY(window.SourceReady());
        const QString difference =
            CompareShownWithWritten(window.outputView, window.Document().Row(0), SaveAndBuildWithCli());
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void StartFilesAreToldApartByWhatTheyHold_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("isIndex");
        QTest::newRow("pack index") << QByteArray("PACK\x01\x00\x00\x00", 8) << true;
        QTest::newRow("table") << QByteArray("name = \"PACK\"\n") << false;
        QTest::newRow("lower-case magic") << QByteArray("pack....") << false;
        QTest::newRow("shorter than the magic") << QByteArray("PAC") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void StartFilesAreToldApartByWhatTheyHold()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, isIndex);
        TempFolder folder;
        const std::filesystem::path file = folder / "start.000";
        WriteText(file, content.toStdString());
        QCOMPARE(BeginsLikePackIndex(file), isIndex);
        const EditorStartFiles both = ClassifyStartFiles({file, index_});
        QCOMPARE(both.index, std::optional<std::filesystem::path>(index_));
        QCOMPARE(both.table.has_value(), !isIndex);
        QVERIFY(!BeginsLikePackIndex(folder / "missing"));
    }
};

QTEST_MAIN(EditorSessionTest)
#include "EditorSessionTest.moc"
