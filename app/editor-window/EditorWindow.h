#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/editor-window/EditorDialogs.h"
#include "app/editor-window/OutputView.h"
#include "app/editor-window/SourceLoader.h"
#include "app/editor-window/SourceView.h"
#include "editor/ArchiveCatalog.h"
#include "editor/EditorDocument.h"
#include "editor/RowPreview.h"

namespace pomvella {

// The character editor's window: the archive's records, the table's rows,
// the selected row's source with its crop and its output with its seeds.
// A thin view: every change goes through the document, and the window
// redraws from it after each.
class EditorWindow : public QMainWindow {
    Q_OBJECT

    // The containers go before the controls in them: members are destroyed
    // in reverse order, children before their parents, as Qt allows.
    QSplitter splitter_;
    QWidget leftPanel_, middlePanel_, rightPanel_, cropPanel_, backgroundPanel_, sizePanel_, fillPanel_;
    QVBoxLayout leftLayout_{&leftPanel_}, middleLayout_{&middlePanel_}, rightLayout_{&rightPanel_};
    QHBoxLayout cropLayout_{&cropPanel_}, backgroundLayout_{&backgroundPanel_}, sizeLayout_{&sizePanel_},
        fillLayout_{&fillPanel_};
    QLabel filterLabel_, cropLabel_, backgroundLabel_, sizeLabel_;

public:
    // The dialogs default to the real ones; tests hand in scripted ones.
    explicit EditorWindow(std::unique_ptr<EditorDialogs> dialogs = nullptr);
    ~EditorWindow() override;

    // Replaces the document without asking (the program's start, tests).
    void SetDocument(std::unique_ptr<EditorDocument> document);
    // Opens an index for the sources list; a file that is no pack archive
    // is the run's message 5, an unreadable one the error box.
    bool OpenArchive(const std::filesystem::path& index);
    // Opens a table file, asking first about unsaved changes; false when
    // cancelled or the table does not load (its error shown).
    bool OpenTable(const std::filesystem::path& file);
    // A file dropped on the window or named on the command line: an index
    // opens as the archive, a PNG, JPEG or BMP file is added as a picture,
    // anything else opens as a table.
    void OpenDroppedFile(const std::filesystem::path& file);
    // Lists a picture file among the sources and makes it the selected
    // row's source: named relative to the table's folder when it lies
    // under it, else by its absolute path.
    void AddPicture(const std::filesystem::path& file);

    EditorDocument& Document() { return *document_; }
    std::optional<std::size_t> SelectedRow() const { return selectedRow_; }
    void SelectRow(std::size_t row);
    // Whether the selected row's source is decoded and its views are drawn.
    bool SourceReady() const;
    const std::optional<RowPreview>& Preview() const { return preview_; }

    // The controls, named for tests and keyboard access.
    QLineEdit filterBox;
    QListWidget sourcesList;
    QTreeWidget rowsList;
    SourceView sourceView;
    OutputView outputView;
    QSpinBox cropLeft, cropTop, cropRight, cropBottom, sizeWidth, sizeHeight;
    QCheckBox fillBox;  // whether the row has a fill rectangle
    QSpinBox fillLeft, fillTop, fillRight, fillBottom;
    QSpinBox backgroundRed, backgroundGreen, backgroundBlue;
    QLabel ruleLabel;

    QAction actionNew, actionOpen, actionSave, actionSaveAs, actionOpenArchive, actionAddPicture, actionQuit;
    QAction actionUndo, actionRedo, actionAddRow, actionDuplicateRow, actionRemoveRow, actionMoveRowUp,
        actionMoveRowDown, actionUseSource;
    // While checked, a click on the source view takes that pixel's colour as
    // the row's background.
    QAction actionPickBackground;
    QAction actionFit, actionZoom1, actionZoom2, actionZoom4, actionZoom8;
    QAction actionBuild;

public slots:
    void New();
    void Open();
    bool Save();
    bool SaveAs();
    void Build();
    void UseSelectedSource();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Decoded {
        QImage image;
        std::shared_ptr<const Picture> picture;
    };

    void BuildMenus();
    void ConnectFileActions();
    void ConnectRowActions();
    void LayOut();
    void LayOutRows();
    void LayOutPanels();
    void Changed();
    void RefreshTitle();
    void RefreshRows();
    void RefreshFields();
    void RefreshViews();
    void RefreshUsedSources();
    void FillSourcesList();
    void RefreshPictureSources();
    int RecordCount() const;
    std::filesystem::path TableFolder() const;
    std::string DecodedKey(const RowSource& source) const;
    const Decoded* SelectedDecoded() const;
    void PickBackgroundAt(const QPointF& viewPoint);
    void BackgroundFieldEdited();
    void ApplyFilter();
    void RequestVisibleThumbnails();
    void EnsureSourceLoading(const RowSource& source);
    bool KeepUnsavedChanges();
    bool RefuseBrokenRule();
    bool WriteTo(const std::filesystem::path& file);
    void CropFieldEdited();
    void SizeFieldEdited();
    void FillFieldEdited();
    void FillBoxToggled(bool on);

    std::unique_ptr<EditorDialogs> dialogs_;
    std::unique_ptr<EditorDocument> document_;
    std::shared_ptr<const ArchiveCatalog> catalog_;
    std::unique_ptr<SourceLoader> loader_;
    unsigned loaderGeneration_ = 0;
    std::vector<bool> thumbnailAsked_;
    std::vector<bool> usedRecords_;
    // The picture files listed after the records, as the table names them.
    std::vector<std::string> pictureFiles_;

    std::map<std::string, Decoded> decoded_;  // by DecodedKey
    std::set<std::string> decoding_;

    std::optional<std::size_t> selectedRow_;
    std::optional<RowPreview> preview_;
    std::optional<std::filesystem::path> host_;  // Ruvelle's executable, remembered for the session
    bool toldCommentsMayBeLost_ = false;
    bool refreshing_ = false;
};

}  // namespace pomvella
