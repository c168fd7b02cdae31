/*
 * Builds the Qt version of the form at fixed layout places and wires its three buttons: the browse
 * buttons fill a path box from the open dialog, and the run button hands both boxes to the run
 * command. The open dialog and message dialogs are injected and default to the Qt ones, so tests
 * can answer them. The run state lives in three fields that every run copies out and back.
 * Dropping a local file on either path box puts its path there through an event filter.
 */
#include "app/window/TForm1.h"

#include <optional>
#include <system_error>
#include <utility>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include "app/form/ApplicationTitle.h"
#include "app/form/FormLayout.h"
#include "app/qt/GothicFont.h"
#include "app/qt/MessageBoxDialogs.h"
#include "app/qt/ProgramIcon.h"
#include "app/qt/QtPathText.h"
#include "app/run/PathRules.h"
#include "app/window/QtFileOpenDialog.h"
#include "base/CropFileFolder.h"
#include "base/Error.h"

namespace pomvella {

namespace {

void Place(QWidget& widget, const ControlPlace& place)
{
    widget.setGeometry(place.left, place.top, place.width, place.height);
    widget.setFont(GothicFont(place.fontPixels, place.bold));
}

// Neither button of the window reacts to Enter pressed elsewhere.
void MakePlainButton(QPushButton& button)
{
    button.setAutoDefault(false);
    button.setDefault(false);
}

// The local file that a drag carries, if it carries one.
std::optional<QString> DroppedFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls())
        return std::nullopt;
    // URLs that are not local files, such as web links, are passed over; the first local one wins.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return QDir::toNativeSeparators(url.toLocalFile());
    }
    return std::nullopt;
}

}  // namespace

TForm1::TForm1(Converter convert, std::unique_ptr<FileOpenDialog> openDialog, std::unique_ptr<FormDialogs> dialogs)
    : OpenDialog1(std::move(openDialog)), convert_(std::move(convert)), dialogs_(std::move(dialogs))
{
    // Null seams are replaced by the real dialogs, both parented to this window.
    if (!OpenDialog1)
        OpenDialog1 = std::make_unique<QtFileOpenDialog>(this);
    if (!dialogs_)
        dialogs_ = std::make_unique<MessageBoxDialogs>(this);
    LayOut();
}

TForm1::~TForm1() = default;

void TForm1::LayOut()
{
    // A fixed frame with the system menu and a maximise box but no minimise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(kApplicationTitle));
    setWindowIcon(MakeProgramIcon());
    setFont(GothicFont(kWindowTextPixels));
    // A fixed size, so the places below never need to move.
    setFixedSize(kClientWidth, kClientHeight);

    Place(Label1, kLabel1Place);
    Label1.setText(QString::fromUtf8(kLabel1Text));
    Place(edSrc, kEdSrcPlace);
    Place(btSrc, kBtSrcPlace);
    btSrc.setText(QString::fromUtf8(kBrowseText));
    Place(Label2, kLabel2Place);
    Label2.setText(QString::fromUtf8(kLabel2Text));
    Place(edDst, kEdDstPlace);
    edDst.setText(QString::fromUtf8(kDefaultHostPath));
    Place(btDst, kBtDstPlace);
    btDst.setText(QString::fromUtf8(kBrowseText));
    Place(btExec, kBtExecPlace);
    btExec.setText(QString::fromUtf8(kExecText));

    for (QLabel* label : {&Label1, &Label2})
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QPushButton* button : {&btSrc, &btDst, &btExec})
        MakePlainButton(*button);
    // Drags and drops on the boxes pass through eventFilter before QLineEdit's own handling.
    for (QLineEdit* box : {&edSrc, &edDst})
        box->installEventFilter(this);

    // Tab runs down the form, each box before its browse button, with the run button last.
    setTabOrder(&edSrc, &btSrc);
    setTabOrder(&btSrc, &edDst);
    setTabOrder(&edDst, &btDst);
    setTabOrder(&btDst, &btExec);
    edSrc.setFocus();

    connect(&btSrc, &QPushButton::clicked, this, &TForm1::btSrcClick);
    connect(&btDst, &QPushButton::clicked, this, &TForm1::btDstClick);
    connect(&btExec, &QPushButton::clicked, this, &TForm1::btExecClick);

    // Centred on the screen the window is on; when screen() is null the window keeps its default
    // position.
    if (const QScreen* display = screen()) {
        QRect placed(QPoint(), size());
        placed.moveCenter(display->geometry().center());
        move(placed.topLeft());
    }
}

void TForm1::btSrcClick() { Browse(edSrc, QString::fromUtf8(kIndexFileName)); }

void TForm1::btDstClick() { Browse(edDst, QString::fromUtf8(kHostFileName)); }

void TForm1::Browse(QLineEdit& box, const QString& fileName)
{
    if (const std::optional<QString> chosen = OpenDialog1->Execute(fileName, BrowseFolderFor(box.text())))
        box.setText(*chosen);
}

// The error_code overload makes a failing is_directory count as no folder instead of throwing; the
// empty result then opens the dialog in the working folder.
QString TForm1::BrowseFolderFor(const QString& boxText)
{
    const std::filesystem::path folder = FolderOf(PathFromText(boxText.toStdString()));
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return {};
    return QDir::toNativeSeparators(QStringFromPath(folder));
}

void TForm1::btExecClick()
{
    // The state is moved back before the failure check, so a failed run also leaves its paths for
    // the next one.
    RunState state{IndexPath, DataPath, OutputDir};
    // An error ends the run and is shown like any error that ends a button
    // handler; the window stays and the button works again.
    const RunRequest request{edSrc.text().toStdString(), edDst.text().toStdString(), convert_, &CropFileFolder,
                             NeedsArchive};
    const ButtonRun run = RunBuildCommandFromButton(request, state, *dialogs_);
    IndexPath = std::move(state.IndexPath);
    DataPath = std::move(state.DataPath);
    OutputDir = std::move(state.OutputDir);
    if (run.failure) {
        dialogs_->ShowErrorBox(ErrorBoxText(*run.failure));
        return;
    }
    if (run.outcome == RunOutcome::Closed)
        close();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two path boxes are filtered; any other watched object goes to the base filter.
    QLineEdit* box = watched == &edSrc ? &edSrc : watched == &edDst ? &edDst : nullptr;
    if (box == nullptr)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both; without accepting the
    // enter, Qt sends no drop.
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // A drag without a local file falls to the base filter, which returns false, so QLineEdit
        // still handles its own text drops.
        if (!DroppedFile(drag->mimeData()))
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::optional<QString> file = DroppedFile(drop->mimeData());
        if (!file)
            break;
        // Replaces the whole box text with the path rather than inserting at the cursor.
        box->setText(*file);
        drop->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pomvella
