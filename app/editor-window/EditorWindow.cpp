/*
 * The Qt main window of the character editor: a sources list of archive records and picture files,
 * the source view with crop and background fields, and the rows list with its output preview and
 * size and fill fields. The document reports every edit through the listener set in SetDocument,
 * which runs Changed to clamp the selection and refresh the title, rows, fields, views, action
 * states and bold used-source marks. Field handlers write to the document, while the refresh
 * methods write fields with signals blocked so refreshing never becomes an edit. Decoded pictures
 * are cached by DecodedKey and filled by a SourceLoader whose callbacks are dropped once
 * loaderGeneration_ has moved on. Saving and building are refused while any row breaks a table
 * rule.
 */
#include "app/editor-window/EditorWindow.h"

#include <algorithm>
#include <cmath>

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QStatusBar>

#include "app/editor-form/EditorStart.h"
#include "app/editor-form/EditorTexts.h"
#include "app/editor-window/PictureImage.h"
#include "app/editor-window/QtEditorDialogs.h"
#include "app/form/FormLayout.h"
#include "app/qt/GothicFont.h"
#include "app/qt/QtPathText.h"
#include "app/run/RunCommand.h"
#include "app/run/TableConversion.h"
#include "base/CropFileFolder.h"
#include "base/Error.h"
#include "base/Utf8Path.h"
#include "character/RowPicture.h"
#include "editor/PictureFiles.h"

namespace pomvella {

namespace {

// Uses the view's explicit length, so the text need not end in a null character.
QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The list's thumbnails, in pixels a side.
constexpr int kThumbnailSide = 32;

QString RectText(const Rect& rect) { return QString::fromStdString(editor_text::RectText(rect)); }

QString RgbText(Rgb colour) { return QString::fromStdString(editor_text::ColourText(colour)); }

// A 12 by 12 pixel square of the colour, used as the icon in the rows list's background column.
QIcon SwatchOf(Rgb colour)
{
    QPixmap swatch(12, 12);
    swatch.fill(QColor(colour.red, colour.green, colour.blue));
    return QIcon(swatch);
}

void SetUpSpinBox(QSpinBox& box, int minimum, int maximum)
{
    box.setRange(minimum, maximum);
    // A value is taken on Enter, on leaving the box and on its arrows, not
    // at every typed digit: each is one undo step.
    box.setKeyboardTracking(false);
    // Holding an arrow makes the steps grow, which helps across ranges as wide as the crop edges'.
    box.setAccelerated(true);
}

}  // namespace

// With no dialogs given, Qt dialogs owned by this window are used. Menus and layout come before
// SetDocument because its Changed call refreshes those widgets and actions. The first loader has
// no archive, and EnsureSourceLoading sends it only picture files until OpenArchive replaces it.
EditorWindow::EditorWindow(std::unique_ptr<EditorDialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtEditorDialogs>(this))
{
    setFont(GothicFont(kWindowTextPixels));
    setAcceptDrops(true);
    BuildMenus();
    LayOut();
    SetDocument(std::make_unique<EditorDocument>());
    loader_ = std::make_unique<SourceLoader>(nullptr, this);
}

EditorWindow::~EditorWindow()
{
    // The list's viewport still has events while the list is destroyed,
    // after this window's members have begun to go.
    sourcesList.viewport()->removeEventFilter(this);
    // The same for the source view, whose filter asks the dropper's action,
    // destroyed before the view.
    sourceView.removeEventFilter(this);
    // The loader is destroyed here, before any member, because its callbacks capture this window
    // and use its caches, lists and status bar.
    loader_.reset();
}

void EditorWindow::BuildMenus()
{
    // Holds a reference to an action member, so each menu entry points at a member that lives as
    // long as the window.
    struct Item {
        QAction& action;
        std::string_view text;
        QList<QKeySequence> keys;
    };
    // Sets text and shortcuts on each action and adds it to the menu; Redo is the one action given
    // two shortcuts.
    const auto add = [this](QMenu* menu, std::initializer_list<Item> items) {
        for (const Item& item : items) {
            item.action.setText(Text(item.text));
            item.action.setShortcuts(item.keys);
            menu->addAction(&item.action);
        }
    };
    QMenu* file = menuBar()->addMenu(Text(editor_text::kMenuFile));
    add(file, {{actionNew, editor_text::kFileNew, {QKeySequence::New}},
               {actionOpen, editor_text::kFileOpen, {QKeySequence::Open}},
               {actionSave, editor_text::kFileSave, {QKeySequence::Save}},
               {actionSaveAs, editor_text::kFileSaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
               {actionOpenArchive, editor_text::kFileOpenArchive, {QKeySequence(Qt::CTRL | Qt::Key_R)}},
               {actionAddPicture, editor_text::kFileAddPicture, {}},
               {actionQuit, editor_text::kFileQuit, {QKeySequence(Qt::CTRL | Qt::Key_Q)}}});
    QMenu* edit = menuBar()->addMenu(Text(editor_text::kMenuEdit));
    add(edit, {{actionUndo, editor_text::kEditUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
               {actionRedo,
                editor_text::kEditRedo,
                {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
               {actionAddRow, editor_text::kEditAddRow, {QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
               {actionDuplicateRow, editor_text::kEditDuplicateRow, {QKeySequence(Qt::CTRL | Qt::Key_D)}},
               {actionRemoveRow, editor_text::kEditRemoveRow, {QKeySequence(Qt::CTRL | Qt::Key_Delete)}},
               {actionMoveRowUp, editor_text::kEditMoveRowUp, {QKeySequence(Qt::CTRL | Qt::Key_Up)}},
               {actionMoveRowDown, editor_text::kEditMoveRowDown, {QKeySequence(Qt::CTRL | Qt::Key_Down)}},
               {actionUseSource, editor_text::kEditUseSource, {QKeySequence(Qt::CTRL | Qt::Key_U)}},
               {actionPickBackground, editor_text::kEditPickBackground, {QKeySequence(Qt::CTRL | Qt::Key_G)}}});
    // The dropper is a toggle: eventFilter reads whether it is checked, and unchecks it after a
    // pick.
    actionPickBackground.setCheckable(true);
    connect(&actionPickBackground, &QAction::toggled, this, [this](bool on) {
        if (on)
            sourceView.setCursor(Qt::CrossCursor);
        else
            sourceView.unsetCursor();
    });
    QMenu* view = menuBar()->addMenu(Text(editor_text::kMenuView));
    add(view, {{actionFit, editor_text::kViewFit, {QKeySequence(Qt::CTRL | Qt::Key_0)}},
               {actionZoom1, editor_text::kViewZoom1, {QKeySequence(Qt::CTRL | Qt::Key_1)}},
               {actionZoom2, editor_text::kViewZoom2, {QKeySequence(Qt::CTRL | Qt::Key_2)}},
               {actionZoom4, editor_text::kViewZoom4, {QKeySequence(Qt::CTRL | Qt::Key_4)}},
               {actionZoom8, editor_text::kViewZoom8, {QKeySequence(Qt::CTRL | Qt::Key_8)}}});
    QMenu* build = menuBar()->addMenu(Text(editor_text::kMenuBuild));
    add(build, {{actionBuild, editor_text::kBuildIntoHost, {QKeySequence(Qt::CTRL | Qt::Key_B)}}});
    // Actions are connected only after every one has been given its text and shortcuts.
    ConnectFileActions();
    ConnectRowActions();
}

void EditorWindow::ConnectFileActions()
{
    connect(&actionNew, &QAction::triggered, this, &EditorWindow::New);
    connect(&actionOpen, &QAction::triggered, this, &EditorWindow::Open);
    connect(&actionSave, &QAction::triggered, this, &EditorWindow::Save);
    connect(&actionSaveAs, &QAction::triggered, this, &EditorWindow::SaveAs);
    connect(&actionOpenArchive, &QAction::triggered, this, [this] {
        // A chooser that gives nothing was cancelled, and nothing happens.
        if (const auto index = dialogs_->ChooseArchive())
            OpenArchive(*index);
    });
    connect(&actionAddPicture, &QAction::triggered, this, [this] {
        if (const auto picture = dialogs_->ChoosePicture())
            AddPicture(*picture);
    });
    // Quitting goes through close, so closeEvent still asks about unsaved changes.
    connect(&actionQuit, &QAction::triggered, this, &QWidget::close);
    connect(&actionUseSource, &QAction::triggered, this, &EditorWindow::UseSelectedSource);
    connect(&actionFit, &QAction::triggered, &sourceView, &SourceView::FitToView);
    connect(&actionZoom1, &QAction::triggered, this, [this] { sourceView.ZoomTo(1); });
    connect(&actionZoom2, &QAction::triggered, this, [this] { sourceView.ZoomTo(2); });
    connect(&actionZoom4, &QAction::triggered, this, [this] { sourceView.ZoomTo(4); });
    connect(&actionZoom8, &QAction::triggered, this, [this] { sourceView.ZoomTo(8); });
    connect(&actionBuild, &QAction::triggered, this, &EditorWindow::Build);
}

// Undo, redo and the edits of whole rows.
void EditorWindow::ConnectRowActions()
{
    connect(&actionUndo, &QAction::triggered, this, [this] {
        // Checked first so a disabled-state race does nothing; the row Undo names, if any, becomes
        // the selection.
        if (document_->CanUndo())
            if (const auto row = document_->Undo())
                SelectRow(*row);
    });
    connect(&actionRedo, &QAction::triggered, this, [this] {
        if (document_->CanRedo())
            if (const auto row = document_->Redo())
                SelectRow(*row);
    });
    connect(&actionAddRow, &QAction::triggered, this, [this] {
        // The new row goes right after the selection, or at the end when none is selected:
        // selection 2 gives 3, and an empty table gives 0.
        const std::size_t at = selectedRow_ ? *selectedRow_ + 1 : document_->Table().rows.size();
        document_->AddRow(at, NewRow(document_->Table()));
        SelectRow(at);
    });
    connect(&actionDuplicateRow, &QAction::triggered, this, [this] {
        if (!selectedRow_)
            return;
        // The selection moves one down, onto the copy, e.g. from 4 to 5.
        document_->DuplicateRow(*selectedRow_);
        SelectRow(*selectedRow_ + 1);
    });
    connect(&actionRemoveRow, &QAction::triggered, this, [this] {
        // The selection index stays; when the last row goes, e.g. index 5 of six, Changed pulls it
        // back to 4.
        if (selectedRow_)
            document_->RemoveRow(*selectedRow_);
    });
    connect(&actionMoveRowUp, &QAction::triggered, this, [this] {
        // Refused on the first row, since there is no row above; the selection follows the moved
        // row.
        if (selectedRow_ && *selectedRow_ > 0) {
            const std::size_t to = *selectedRow_ - 1;
            document_->MoveRow(*selectedRow_, to);
            SelectRow(to);
        }
    });
    connect(&actionMoveRowDown, &QAction::triggered, this, [this] {
        // Refused on the last row; the selection follows the moved row down.
        if (selectedRow_ && *selectedRow_ + 1 < document_->Table().rows.size()) {
            const std::size_t to = *selectedRow_ + 1;
            document_->MoveRow(*selectedRow_, to);
            SelectRow(to);
        }
    });
}

void EditorWindow::LayOut()
{
    filterLabel_.setText(Text(editor_text::kLabelFilter));
    filterLabel_.setBuddy(&filterBox);
    filterBox.setClearButtonEnabled(true);
    sourcesList.setUniformItemSizes(true);
    sourcesList.setIconSize(QSize(kThumbnailSide, kThumbnailSide));
    leftLayout_.addWidget(&filterLabel_);
    leftLayout_.addWidget(&filterBox);
    leftLayout_.addWidget(&sourcesList, 1);

    cropLabel_.setText(Text(editor_text::kLabelCrop));
    cropLayout_.addWidget(&cropLabel_);
    // Crop edges may be negative or lie past the picture, the area the source view shows grey;
    // every box change is one SetCrop.
    for (QSpinBox* box : {&cropLeft, &cropTop, &cropRight, &cropBottom}) {
        SetUpSpinBox(*box, -table_limits::kMaxEdge, table_limits::kMaxEdge);
        cropLayout_.addWidget(box);
        connect(box, &QSpinBox::valueChanged, this, &EditorWindow::CropFieldEdited);
    }
    cropLayout_.addStretch(1);
    backgroundLabel_.setText(Text(editor_text::kLabelBackground));
    backgroundLayout_.addWidget(&backgroundLabel_);
    // The 0 to 255 range lets BackgroundFieldEdited narrow the values to bytes without changing
    // them.
    for (QSpinBox* box : {&backgroundRed, &backgroundGreen, &backgroundBlue}) {
        SetUpSpinBox(*box, 0, 255);
        backgroundLayout_.addWidget(box);
        connect(box, &QSpinBox::valueChanged, this, &EditorWindow::BackgroundFieldEdited);
    }
    backgroundLayout_.addStretch(1);
    middleLayout_.addWidget(&sourceView, 1);
    middleLayout_.addWidget(&cropPanel_);
    middleLayout_.addWidget(&backgroundPanel_);
    LayOutRows();
    LayOutPanels();
}

// The rows list with the size, fill and rule below it.
void EditorWindow::LayOutRows()
{
    // Seven columns, matched by index to the texts RefreshRows writes.
    rowsList.setColumnCount(7);
    rowsList.setHeaderLabels({Text(editor_text::kColumnOutput), Text(editor_text::kColumnSource),
                              Text(editor_text::kColumnCrop), Text(editor_text::kColumnSize),
                              Text(editor_text::kColumnSeeds), Text(editor_text::kColumnFill),
                              Text(editor_text::kColumnBackground)});
    rowsList.setRootIsDecorated(false);
    rowsList.setUniformRowHeights(true);
    rowsList.header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    sizeLabel_.setText(Text(editor_text::kLabelSize));
    sizeLayout_.addWidget(&sizeLabel_);
    for (QSpinBox* box : {&sizeWidth, &sizeHeight}) {
        // A size below one pixel cannot be entered.
        SetUpSpinBox(*box, 1, table_limits::kMaxSize);
        sizeLayout_.addWidget(box);
        connect(box, &QSpinBox::valueChanged, this, &EditorWindow::SizeFieldEdited);
    }
    sizeLayout_.addStretch(1);
    fillBox.setText(Text(editor_text::kLabelFill));
    fillLayout_.addWidget(&fillBox);
    connect(&fillBox, &QCheckBox::toggled, this, &EditorWindow::FillBoxToggled);
    for (QSpinBox* box : {&fillLeft, &fillTop, &fillRight, &fillBottom}) {
        SetUpSpinBox(*box, -table_limits::kMaxEdge, table_limits::kMaxEdge);
        fillLayout_.addWidget(box);
        connect(box, &QSpinBox::valueChanged, this, &EditorWindow::FillFieldEdited);
    }
    fillLayout_.addStretch(1);
    ruleLabel.setWordWrap(true);
    // Shows the selected row's broken rule, if any, in red.
    ruleLabel.setStyleSheet(QStringLiteral("color: #c00000"));
    rightLayout_.addWidget(&rowsList, 1);
    rightLayout_.addWidget(&outputView, 2);
    rightLayout_.addWidget(&sizePanel_);
    rightLayout_.addWidget(&fillPanel_);
    rightLayout_.addWidget(&ruleLabel);
}

// The three panels side by side, and the lists' signals.
void EditorWindow::LayOutPanels()
{
    splitter_.addWidget(&leftPanel_);
    splitter_.addWidget(&middlePanel_);
    splitter_.addWidget(&rightPanel_);
    // The middle panel with the source view takes the most of any extra width, then the rows, then
    // the sources list.
    splitter_.setStretchFactor(0, 1);
    splitter_.setStretchFactor(1, 3);
    splitter_.setStretchFactor(2, 2);
    // Room for a record's whole name beside its thumbnail.
    splitter_.setSizes({260, 540, 400});
    setCentralWidget(&splitter_);
    resize(1200, 760);

    connect(&filterBox, &QLineEdit::textChanged, this, &EditorWindow::ApplyFilter);
    // Scrolling brings new records into view, so their thumbnails are asked for.
    connect(sourcesList.verticalScrollBar(), &QScrollBar::valueChanged, this, &EditorWindow::RequestVisibleThumbnails);
    connect(&sourcesList, &QListWidget::itemActivated, this, &EditorWindow::UseSelectedSource);
    // RefreshRows sets the current item itself while refreshing_ is set, and that must not count
    // as the user choosing a row. A user choice only refreshes the fields and views, since the
    // table has not changed.
    connect(&rowsList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (refreshing_ || item == nullptr)
            return;
        selectedRow_ = static_cast<std::size_t>(rowsList.indexOfTopLevelItem(item));
        RefreshFields();
        RefreshViews();
    });
    // Both filters are removed again in the destructor.
    sourcesList.viewport()->installEventFilter(this);
    sourceView.installEventFilter(this);
}

// Watches the sources list's viewport for thumbnail requests and the source view for the dropper.
bool EditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The list is filled at once; thumbnails are asked for as rows come into view.
    if (watched == sourcesList.viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QMetaObject::invokeMethod(this, &EditorWindow::RequestVisibleThumbnails, Qt::QueuedConnection);
    // The dropper takes the click before the view's crop gestures see it.
    if (watched == &sourceView && actionPickBackground.isChecked()) {
        // Only a left press picks; other buttons pass on to the view's own handling.
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                PickBackgroundAt(mouse->position());
                actionPickBackground.setChecked(false);
                return true;
            }
        }
        // Moves are swallowed while the dropper is on, so the view does not react to them.
        if (event->type() == QEvent::MouseMove)
            return true;
    }
    // Passing the event on lets the watched widget handle it.
    return QMainWindow::eventFilter(watched, event);
}

void EditorWindow::SetDocument(std::unique_ptr<EditorDocument> document)
{
    document_ = std::move(document);
    // From here every edit of the document reaches Changed.
    document_->Listen([this] { Changed(); });
    // The table's picture files are its sources beside the archive's records.
    pictureFiles_ = PictureFilesOf(document_->Table());
    // Replaces the picture-file items in the sources list with the new table's files; the record
    // items stay.
    RefreshPictureSources();
    // A new document starts with its first row selected, or none when it has no rows.
    selectedRow_.reset();
    if (!document_->Table().rows.empty())
        selectedRow_ = 0;
    Changed();
}

void EditorWindow::SelectRow(std::size_t row)
{
    // Nothing to select in an empty table; the selection stays as it was.
    if (document_->Table().rows.empty())
        return;
    // Clamped to the last row, e.g. row 9 in a four-row table selects 3.
    selectedRow_ = std::min(row, document_->Table().rows.size() - 1);
    Changed();
}

void EditorWindow::Changed()
{
    // An edit may have removed the selected row: the selection falls back to the last row, or to
    // none when the table is empty.
    if (selectedRow_ && *selectedRow_ >= document_->Table().rows.size())
        selectedRow_ = document_->Table().rows.empty() ? std::nullopt
                                                       : std::optional<std::size_t>(document_->Table().rows.size() - 1);
    RefreshTitle();
    RefreshRows();
    RefreshFields();
    RefreshViews();
    RefreshUsedSources();
    actionUndo.setEnabled(document_->CanUndo());
    actionRedo.setEnabled(document_->CanRedo());
    // Duplicate and remove need a row; moving up needs one above it and moving down one below it.
    const bool hasRow = selectedRow_.has_value();
    actionDuplicateRow.setEnabled(hasRow);
    actionRemoveRow.setEnabled(hasRow);
    actionMoveRowUp.setEnabled(hasRow && *selectedRow_ > 0);
    actionMoveRowDown.setEnabled(hasRow && *selectedRow_ + 1 < document_->Table().rows.size());
}

void EditorWindow::RefreshTitle()
{
    setWindowTitle(Text(editor_text::EditorTitle(document_->TitleName(), document_->IsModified())));
}

void EditorWindow::RefreshRows()
{
    // Set while items are rebuilt and the current item is set, so the currentItemChanged handler
    // ignores those changes.
    refreshing_ = true;
    const CharacterTable& table = document_->Table();
    while (rowsList.topLevelItemCount() > static_cast<int>(table.rows.size()))
        std::unique_ptr<QTreeWidgetItem>(rowsList.takeTopLevelItem(rowsList.topLevelItemCount() - 1));
    // An item made with the list as its parent belongs to the list.
    while (rowsList.topLevelItemCount() < static_cast<int>(table.rows.size()))
        new QTreeWidgetItem(&rowsList);
    // Items are reused in place: extras were taken off the end and deleted, and missing ones
    // appended, so only texts and marks change here.
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const TableRow& row = table.rows[i];
        QTreeWidgetItem* item = rowsList.topLevelItem(static_cast<int>(i));
        item->setText(0, QString::fromStdString(row.output));
        item->setText(1, QString::fromStdString(SourceOf(row).name));
        item->setText(2, row.wholePicture ? Text(editor_text::kWholePicture) : RectText(row.crop));
        // The output size as width × height, e.g. 32 × 48.
        item->setText(3, QStringLiteral("%1 × %2").arg(row.width).arg(row.height));
        item->setText(4, QString::fromStdString(editor_text::SeedsText(row.seeds)));
        item->setText(5, row.fill ? RectText(*row.fill) : QString());
        item->setText(6, RgbText(row.background));
        item->setIcon(6, SwatchOf(row.background));
        // A row that breaks a rule is marked, and says which in its tooltip.
        const std::optional<TableFault> fault = document_->RowFault(i);
        // Every column of a faulty row turns red and carries the fault's text as its tooltip.
        for (int column = 0; column < rowsList.columnCount(); ++column) {
            item->setForeground(column, fault ? QBrush(QColor(192, 0, 0)) : QBrush());
            item->setToolTip(column, fault ? QString::fromStdString(fault->text) : QString());
        }
        item->setIcon(0, fault ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
    }
    // Setting the current item here keeps the list's highlight on selectedRow_ after any rebuild.
    rowsList.setCurrentItem(selectedRow_ ? rowsList.topLevelItem(static_cast<int>(*selectedRow_)) : nullptr);
    refreshing_ = false;
}

void EditorWindow::RefreshFields()
{
    // Without a selected row every field is disabled and the rule label cleared.
    const bool hasRow = selectedRow_.has_value();
    for (QWidget* field :
         std::initializer_list<QWidget*>{&cropLeft, &cropTop, &cropRight, &cropBottom, &sizeWidth, &sizeHeight,
                                         &fillBox, &backgroundRed, &backgroundGreen, &backgroundBlue})
        field->setEnabled(hasRow);
    if (!hasRow) {
        ruleLabel.clear();
        return;
    }
    const TableRow& row = document_->Row(*selectedRow_);
    // The signal blocker keeps setValue from running the edited handlers, which would write the
    // shown value back as a new undo step.
    const auto put = [](QSpinBox& box, int value) {
        const QSignalBlocker quiet(box);
        box.setValue(value);
    };
    // A row without a crop shows its whole picture's once it is decoded.
    const Decoded* decoded = SelectedDecoded();
    // With the picture decoded, CropRectOf gives the rect the row really uses, so a whole-picture
    // row shows its picture's bounds; before that the stored crop is shown.
    const Rect crop = decoded != nullptr && decoded->picture
                          ? CropRectOf(row, decoded->picture->Width(), decoded->picture->Height())
                          : row.crop;
    put(cropLeft, crop.left);
    put(cropTop, crop.top);
    put(cropRight, crop.right);
    put(cropBottom, crop.bottom);
    put(sizeWidth, row.width);
    put(sizeHeight, row.height);
    put(backgroundRed, row.background.red);
    put(backgroundGreen, row.background.green);
    put(backgroundBlue, row.background.blue);
    {
        const QSignalBlocker quiet(fillBox);
        fillBox.setChecked(row.fill.has_value());
    }
    // A row without a fill shows an empty rect in the fill boxes, which are disabled just below.
    const Rect fill = row.fill.value_or(Rect{});
    put(fillLeft, fill.left);
    put(fillTop, fill.top);
    put(fillRight, fill.right);
    put(fillBottom, fill.bottom);
    for (QSpinBox* box : {&fillLeft, &fillTop, &fillRight, &fillBottom})
        box->setEnabled(row.fill.has_value());
    const std::optional<TableFault> fault = document_->RowFault(*selectedRow_);
    ruleLabel.setText(fault ? QString::fromStdString(fault->text) : QString());
}

void EditorWindow::CropFieldEdited()
{
    // All four boxes are read, so one edited edge is sent with the other three as shown.
    if (selectedRow_)
        document_->SetCrop(*selectedRow_,
                           Rect{cropLeft.value(), cropTop.value(), cropRight.value(), cropBottom.value()});
}

void EditorWindow::SizeFieldEdited()
{
    if (selectedRow_)
        document_->SetSize(*selectedRow_, sizeWidth.value(), sizeHeight.value());
}

void EditorWindow::FillFieldEdited()
{
    // Ignored while the row has no fill; only the checkbox makes one.
    if (selectedRow_ && document_->Row(*selectedRow_).fill)
        document_->SetFill(*selectedRow_,
                           Rect{fillLeft.value(), fillTop.value(), fillRight.value(), fillBottom.value()});
}

void EditorWindow::BackgroundFieldEdited()
{
    // The casts keep the values, as the boxes allow only 0 to 255.
    if (selectedRow_)
        document_->SetBackground(*selectedRow_, Rgb{static_cast<std::uint8_t>(backgroundRed.value()),
                                                    static_cast<std::uint8_t>(backgroundGreen.value()),
                                                    static_cast<std::uint8_t>(backgroundBlue.value())});
}

void EditorWindow::PickBackgroundAt(const QPointF& viewPoint)
{
    // Nothing to pick while the picture is decoding or could not be decoded.
    const Decoded* decoded = SelectedDecoded();
    if (decoded == nullptr || decoded->picture == nullptr)
        return;
    // The view point is turned into picture coordinates through the view's zoom.
    const PicturePoint at = sourceView.Zoom().ToPicture(PicturePoint{viewPoint.x(), viewPoint.y()});
    // Flooring picks the pixel the point lies in: (12.7, 3.2) gives pixel (12, 3), and -0.3 gives
    // -1, which the next test rejects.
    const double x = std::floor(at.x), y = std::floor(at.y);
    const Picture& picture = *decoded->picture;
    // A click on the grey area past the picture's edges picks nothing.
    if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height())
        return;
    document_->SetBackground(*selectedRow_, picture.PixelAt(static_cast<int>(x), static_cast<int>(y)));
}

void EditorWindow::FillBoxToggled(bool on)
{
    if (!selectedRow_)
        return;
    // Unchecking removes the fill; checking gives the row a new fill made by NewFill from the row.
    if (!on) {
        document_->ClearFill(*selectedRow_);
        return;
    }
    document_->SetFill(*selectedRow_, NewFill(document_->Row(*selectedRow_)));
}

std::filesystem::path EditorWindow::TableFolder() const
{
    // Empty while the table has never been opened from or saved to a file.
    return document_->File().empty() ? std::filesystem::path() : document_->File().parent_path();
}

std::string EditorWindow::DecodedKey(const RowSource& source) const
{
    // A picture file is composed onto its row's background, and a relative
    // name means another file in another table's folder.
    if (source.kind == SourceKind::PictureFile)
        return "file:" + Utf8FromPath(TableFolder()) + '\n' + source.name + '\n' +
               RgbText(source.background).toStdString();
    // Archive records are keyed by name alone, so one record serves every row that uses it.
    return "entry:" + source.name;
}

const EditorWindow::Decoded* EditorWindow::SelectedDecoded() const
{
    // Null when no row is selected or its picture has not been asked for or finished yet.
    if (!selectedRow_)
        return nullptr;
    const auto found = decoded_.find(DecodedKey(SourceOf(document_->Row(*selectedRow_))));
    // An entry found may still hold no picture, when decoding failed.
    return found == decoded_.end() ? nullptr : &found->second;
}

bool EditorWindow::SourceReady() const
{
    // True only once the selected row's picture is decoded.
    const Decoded* decoded = SelectedDecoded();
    return decoded != nullptr && decoded->picture != nullptr;
}

void EditorWindow::RefreshViews()
{
    // The preview is dropped first so a stale one never outlives a change of row or source.
    preview_.reset();
    QImage source;
    QImage output;
    // Without a row, or before decoding ends, both views get empty images.
    if (selectedRow_) {
        const TableRow& row = document_->Row(*selectedRow_);
        const RowSource rowSource = SourceOf(row);
        // Asks for the picture if needed; on first sight it is not ready yet, and the loader's
        // callback refreshes the views again.
        EnsureSourceLoading(rowSource);
        if (const Decoded* decoded = SelectedDecoded(); decoded != nullptr && decoded->picture) {
            source = decoded->image;
            // The preview can be empty, in which case the output view stays blank.
            preview_ = MakeRowPreview(*decoded->picture, row);
            if (preview_)
                output = ImageOfPicture(preview_->Shown());
        }
    }
    // Both views get the document and row as well as the image.
    sourceView.Show(document_.get(), selectedRow_, source);
    outputView.Show(document_.get(), selectedRow_, output);
}

void EditorWindow::EnsureSourceLoading(const RowSource& source)
{
    // Nothing is loaded for a row with no source, or for an archive entry while no archive is
    // open.
    if (source.name.empty() || (source.kind == SourceKind::ArchiveEntry && !catalog_))
        return;
    const std::string key = DecodedKey(source);
    // A picture asked for once is not asked again, whether it is cached or still on its way.
    if (decoded_.count(key) != 0 || decoding_.count(key) != 0)
        return;
    decoding_.insert(key);
    // The generation at request time; OpenArchive raises it, so an answer from the loader it
    // replaced is ignored.
    const unsigned generation = loaderGeneration_;
    loader_->RequestSource(source, TableFolder(), [this, generation, key](LoadedSource loaded) {
        if (generation != loaderGeneration_)
            return;
        // A failed decode is still stored, as an entry with no picture, so it is not asked for
        // again.
        decoding_.erase(key);
        Decoded decoded;
        if (loaded.picture) {
            decoded.picture = loaded.picture;
            decoded.image = ImageOfPicture(*loaded.picture);
        }
        // Errors go to the status bar rather than a box, since decoding runs without the user
        // waiting on it.
        if (!loaded.error.empty())
            statusBar()->showMessage(Text(ErrorBoxText(loaded.error)));
        decoded_[key] = std::move(decoded);
        // A row without a crop shows its picture's bounds now.
        RefreshFields();
        // The fields are refreshed too, because the crop shown depends on the picture's size.
        RefreshViews();
    });
}

bool EditorWindow::OpenArchive(const std::filesystem::path& index)
{
    std::optional<ArchiveCatalog> catalog;
    try {
        // A file that cannot be read throws and is reported; the open archive, if any, stays.
        catalog = ArchiveCatalog::Open(index);
    } catch (const Error& error) {
        dialogs_->ShowErrorBox(ErrorBoxText(error.what()));
        return false;
    }
    // No catalog means the file is not a pack archive, which is said as a run message.
    if (!catalog) {
        dialogs_->ShowMessage(RunMessage::NotPackArchive, {});
        return false;
    }
    // A directory error still leaves a usable catalog, so it is only noted in the status bar.
    if (catalog->DirectoryError())
        statusBar()->showMessage(Text(ErrorBoxText(catalog->DirectoryError()->what())));
    // The order matters: the old loader goes, the generation rises so any of its callbacks still
    // pending are ignored, and both caches empty before the new catalog and loader arrive.
    loader_.reset();
    ++loaderGeneration_;
    decoded_.clear();
    decoding_.clear();
    catalog_ = std::make_shared<const ArchiveCatalog>(std::move(*catalog));
    loader_ = std::make_unique<SourceLoader>(catalog_, this);
    FillSourcesList();
    RefreshViews();
    return true;
}

void EditorWindow::FillSourcesList()
{
    // Clearing removes the picture-file items too; RefreshPictureSources adds them back after the
    // records.
    sourcesList.clear();
    const std::vector<PackEntry>& records = catalog_->Records();
    // Both flag vectors are indexed by record, matching list rows 0 to the record count minus one.
    thumbnailAsked_.assign(records.size(), false);
    usedRecords_.assign(records.size(), false);
    for (const PackEntry& record : records)
        sourcesList.addItem(QString::fromStdString(record.name));
    RefreshPictureSources();
    ApplyFilter();
    RefreshUsedSources();
}

// Zero without an archive: list rows below this count are records, and rows from it on are picture
// files.
int EditorWindow::RecordCount() const { return catalog_ ? static_cast<int>(catalog_->Records().size()) : 0; }

void EditorWindow::RefreshPictureSources()
{
    // Every picture-file item is removed and made again from pictureFiles_, so the list follows
    // that vector's order.
    while (sourcesList.count() > RecordCount())
        std::unique_ptr<QListWidgetItem>(sourcesList.takeItem(sourcesList.count() - 1));
    for (const std::string& name : pictureFiles_) {
        // An item made with the list as its parent belongs to the list.
        auto* item =
            new QListWidgetItem(Text(editor_text::kPictureFileMark) + QString::fromStdString(name), &sourcesList);
        // The bare name is kept in the item's data, since the shown text starts with a mark.
        item->setData(Qt::UserRole, QString::fromStdString(name));
    }
    // New items start unbold, so the used marks are set again.
    RefreshUsedSources();
}

void EditorWindow::ApplyFilter()
{
    // Only records are filtered, and only with an archive; picture-file rows are never hidden.
    if (!catalog_)
        return;
    std::vector<bool> shown(catalog_->Records().size(), false);
    // Filter gives the indices of matching records; every other record row is hidden.
    for (const std::size_t record : catalog_->Filter(filterBox.text().toStdString()))
        shown[record] = true;
    for (std::size_t i = 0; i < shown.size(); ++i)
        sourcesList.setRowHidden(static_cast<int>(i), !shown[i]);
    // Hiding rows moves others into view, which may need thumbnails.
    RequestVisibleThumbnails();
}

void EditorWindow::RequestVisibleThumbnails()
{
    // Thumbnails exist only for archive records.
    if (!catalog_ || sourcesList.count() == 0)
        return;
    const QRect visible = sourcesList.viewport()->rect();
    // Starts from the item at the viewport's top, or row 0 when there is no item there.
    QModelIndex index = sourcesList.indexAt(visible.topLeft());
    if (!index.isValid())
        index = sourcesList.model()->index(0, 0);
    const unsigned generation = loaderGeneration_;
    // Stops at the record count, so picture files are never asked for thumbnails.
    for (int row = index.row(); row < RecordCount(); ++row) {
        if (sourcesList.isRowHidden(row))
            continue;
        const QRect place = sourcesList.visualItemRect(sourcesList.item(row));
        // Stops at the first row starting below the viewport; hidden rows are skipped.
        if (place.top() > visible.bottom())
            break;
        const auto record = static_cast<std::size_t>(row);
        // Each record is asked once per archive; the flags reset only in FillSourcesList.
        if (thumbnailAsked_[record])
            continue;
        thumbnailAsked_[record] = true;
        loader_->RequestThumbnail(record, kThumbnailSide, [this, generation](std::size_t done, QImage thumbnail) {
            // An answer for an older archive, or for a row no longer listed, is dropped.
            if (generation != loaderGeneration_ || static_cast<int>(done) >= sourcesList.count())
                return;
            QListWidgetItem* item = sourcesList.item(static_cast<int>(done));
            if (thumbnail.isNull()) {
                // No texture: shown, but greyed and not to be chosen.
                item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
                return;
            }
            item->setIcon(QIcon(QPixmap::fromImage(thumbnail)));
        });
    }
}

void EditorWindow::RefreshUsedSources()
{
    const std::vector<TableRow>& rows = document_->Table().rows;
    // A picture-file item is bold when any row's file has its name.
    for (int i = RecordCount(); i < sourcesList.count(); ++i) {
        QListWidgetItem* item = sourcesList.item(i);
        const std::string name = item->data(Qt::UserRole).toString().toStdString();
        QFont font = item->font();
        font.setBold(std::any_of(rows.begin(), rows.end(), [&name](const TableRow& row) { return row.file == name; }));
        item->setFont(font);
    }
    if (!catalog_)
        return;
    // One flag per record telling whether any row uses it.
    const std::vector<bool> used = catalog_->UsedBy(document_->Table());
    for (std::size_t i = 0; i < used.size() && i < usedRecords_.size(); ++i) {
        // Only items whose flag changed get a new font, tracked in usedRecords_; the loop stops at
        // the shorter of the two vectors.
        if (used[i] == usedRecords_[i])
            continue;
        usedRecords_[i] = used[i];
        QListWidgetItem* item = sourcesList.item(static_cast<int>(i));
        QFont font = item->font();
        font.setBold(used[i]);
        item->setFont(font);
    }
}

void EditorWindow::UseSelectedSource()
{
    QListWidgetItem* item = sourcesList.currentItem();
    // Refused without a list item, without a selected row, or for a disabled record.
    if (item == nullptr || !selectedRow_ || !(item->flags() & Qt::ItemIsEnabled))
        return;
    // The row's current background goes with the new source, since a picture file is composed onto
    // it.
    const Rgb background = document_->Row(*selectedRow_).background;
    // Rows past the records are picture files, named by the bare name in the item's data; records
    // are named by their text.
    if (sourcesList.row(item) >= RecordCount())
        document_->SetSource(*selectedRow_, RowSource{SourceKind::PictureFile,
                                                      item->data(Qt::UserRole).toString().toStdString(), background});
    else
        document_->SetSource(*selectedRow_,
                             RowSource{SourceKind::ArchiveEntry, item->text().toStdString(), background});
}

void EditorWindow::AddPicture(const std::filesystem::path& file)
{
    // The name as the table will store it, worked out from the picture's path and the table's
    // file.
    const std::string name = PictureFileNameFor(file, document_->File());
    auto listed = std::find(pictureFiles_.begin(), pictureFiles_.end(), name);
    // A picture already listed is not added twice; it is selected again instead.
    if (listed == pictureFiles_.end()) {
        pictureFiles_.push_back(name);
        RefreshPictureSources();
        listed = pictureFiles_.end() - 1;
    }
    // Its list row is the record count plus its place among picture files: with 40 records, the
    // third file is row 42.
    sourcesList.setCurrentRow(RecordCount() + static_cast<int>(listed - pictureFiles_.begin()));
    UseSelectedSource();
}

bool EditorWindow::KeepUnsavedChanges()
{
    // Returns true when the caller must stop; an unmodified document never stops it.
    if (!document_->IsModified())
        return false;
    switch (dialogs_->AskSaveChanges()) {
    case UnsavedAnswer::Save:
        // Stops when saving fails or its chooser is cancelled.
        return !Save();
    case UnsavedAnswer::Discard:
        return false;
    case UnsavedAnswer::Cancel:
        break;
    }
    return true;
}

void EditorWindow::New()
{
    if (KeepUnsavedChanges())
        return;
    SetDocument(std::make_unique<EditorDocument>());
}

void EditorWindow::Open()
{
    // The current document stays when the question is cancelled, the chooser is cancelled or the
    // file fails to open.
    if (KeepUnsavedChanges())
        return;
    if (const auto file = dialogs_->ChooseTableToOpen()) {
        try {
            SetDocument(std::make_unique<EditorDocument>(EditorDocument::Open(*file)));
        } catch (const Error& error) {
            dialogs_->ShowErrorBox(ErrorBoxText(error.what()));
        }
    }
}

bool EditorWindow::OpenTable(const std::filesystem::path& file)
{
    // Like Open but with a given path; returns whether the table is now open.
    if (KeepUnsavedChanges())
        return false;
    try {
        SetDocument(std::make_unique<EditorDocument>(EditorDocument::Open(file)));
    } catch (const Error& error) {
        dialogs_->ShowErrorBox(ErrorBoxText(error.what()));
        return false;
    }
    return true;
}

bool EditorWindow::RefuseBrokenRule()
{
    // Only the first fault is shown; its row is selected so the user sees it.
    const std::optional<TableFault> fault = document_->FirstFault();
    if (!fault)
        return false;
    SelectRow(fault->row);
    dialogs_->ShowErrorBox(ErrorBoxText(editor_text::RowFaultText(fault->row, fault->text)));
    return true;
}

bool EditorWindow::WriteTo(const std::filesystem::path& file)
{
    // Checked here as well as in SaveAs, since Save reaches this directly.
    if (RefuseBrokenRule())
        return false;
    // Comments of an opened file are not kept by the writer: said once.
    if (!document_->File().empty() && !toldCommentsMayBeLost_) {
        // The note comes once per window, the first time a document that already has a file is
        // written.
        toldCommentsMayBeLost_ = true;
        dialogs_->ShowNote(editor_text::kCommentsMayBeLost);
    }
    try {
        // A failed write is reported and leaves the title as it was.
        document_->SaveAs(file);
    } catch (const Error& error) {
        dialogs_->ShowErrorBox(ErrorBoxText(error.what()));
        return false;
    }
    // The title shows the new file name and the cleared modified mark.
    RefreshTitle();
    return true;
}

bool EditorWindow::Save()
{
    // A table never saved gets the chooser.
    if (document_->File().empty())
        return SaveAs();
    return WriteTo(document_->File());
}

bool EditorWindow::SaveAs()
{
    // Checked before the chooser, so the user is not asked for a path and then refused.
    if (RefuseBrokenRule())
        return false;
    const auto file = dialogs_->ChooseTableToSave(document_->File());
    // False when the chooser is cancelled.
    return file && WriteTo(*file);
}

void EditorWindow::Build()
{
    if (RefuseBrokenRule())
        return;
    // The host is chosen once and kept for later builds; cancelling leaves no host and builds
    // nothing.
    if (!host_) {
        host_ = dialogs_->ChooseHost();
        if (!host_)
            return;
    }
    // Without an archive the index is an empty string.
    const std::string index = catalog_ ? Utf8FromPath(catalog_->IndexPath()) : std::string();
    // The request carries the conversion for this table, the crop file folder function and whether
    // any row uses an archive entry.
    const RunRequest request{index, Utf8FromPath(*host_), ConverterFor(document_->Table()), &CropFileFolder,
                             document_->Table().HasEntryRows()};
    RunState state;
    // The run gets its own fresh state and asks through the editor's dialogs.
    const ButtonRun run = RunBuildCommandFromButton(request, state, *dialogs_);
    if (run.failure)
        dialogs_->ShowErrorBox(ErrorBoxText(*run.failure));
}

void EditorWindow::OpenDroppedFile(const std::filesystem::path& file)
{
    // An archive index is told apart by the start of the file, a picture by its name; anything
    // else is opened as a table.
    if (BeginsLikePackIndex(file))
        OpenArchive(file);
    else if (IsPictureFileName(file))
        AddPicture(file);
    else
        OpenTable(file);
}

void EditorWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only exactly one local file is accepted.
    if (urls.size() == 1 && urls.front().isLocalFile())
        event->acceptProposedAction();
}

void EditorWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Checked again, as a drop arrives as its own event.
    if (urls.size() != 1 || !urls.front().isLocalFile())
        return;
    event->acceptProposedAction();
    OpenDroppedFile(PathFromQString(urls.front().toLocalFile()));
}

void EditorWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open with its changes.
    if (KeepUnsavedChanges())
        event->ignore();
    else
        event->accept();
}

}  // namespace pomvella
