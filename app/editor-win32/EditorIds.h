#pragma once

// The editor window's control and command ids, shared by the files that
// make up its window.
namespace pomvella::win32 {

// Control ids: clear of IDOK and IDCANCEL, which the dialog manager sends
// for Enter and Esc.
enum ControlId : int {
    kFilterLabel = 201,
    kFilter,
    kSources,
    kRows,
    kSourceView,
    kOutputView,
    kCropLabel = 211,
    kCropLeft,
    kCropTop,
    kCropRight,
    kCropBottom,
    kSizeLabel,
    kSizeWidth,
    kSizeHeight,
    kSeeds,
    kRule,
    kFillBox = 231,
    kFillLeft,
    kFillTop,
    kFillRight,
    kFillBottom,
    kBackgroundLabel,
    kBackgroundRed,
    kBackgroundGreen,
    kBackgroundBlue,
    kPickBackgroundButton,
};

// The fields whose typing is one undo step each time one takes the focus.
constexpr bool IsNumberField(int id)
{
    return (id >= kCropLeft && id <= kCropBottom) || id == kSizeWidth || id == kSizeHeight ||
           (id >= kFillLeft && id <= kFillBottom) || (id >= kBackgroundRed && id <= kBackgroundBlue);
}

// The rows list's column that shows the background in its own colour.
inline constexpr int kBackgroundColumn = 6;

enum CommandId : int {
    kNew = 1001,
    kOpen,
    kSave,
    kSaveAs,
    kOpenArchive,
    kAddPicture,
    kQuit,
    kUndo,
    kRedo,
    kAddRow,
    kDuplicateRow,
    kRemoveRow,
    kMoveRowUp,
    kMoveRowDown,
    kPickBackground,
    kViewFit,
    kViewZoom1,
    kViewZoom2,
    kViewZoom4,
    kViewZoom8,
    kBuild,
};

}  // namespace pomvella::win32
