#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "character/CharacterTable.h"

// The character editor's own words, for both of its windows: menus, captions
// and messages. The words of a run (checks, confirmation, success) are the run
// command's, and the words of a table's rules are the table rules'.
namespace pomvella::editor_text {

inline constexpr std::string_view kEditorName = "Pomvella キャラクタエディタ";

// Menus and their items; "&" marks the key that opens or picks each.
inline constexpr std::string_view kMenuFile = "ファイル(&F)";
inline constexpr std::string_view kFileNew = "新規(&N)";
inline constexpr std::string_view kFileOpen = "開く(&O)...";
inline constexpr std::string_view kFileSave = "上書き保存(&S)";
inline constexpr std::string_view kFileSaveAs = "名前を付けて保存(&A)...";
inline constexpr std::string_view kFileOpenArchive = "アーカイブを開く(&R)...";
inline constexpr std::string_view kFileAddPicture = "画像を追加(&P)...";
inline constexpr std::string_view kFileQuit = "終了(&X)";
inline constexpr std::string_view kMenuEdit = "編集(&E)";
inline constexpr std::string_view kEditUndo = "元に戻す(&U)";
inline constexpr std::string_view kEditRedo = "やり直し(&R)";
inline constexpr std::string_view kEditAddRow = "行を追加(&A)";
inline constexpr std::string_view kEditDuplicateRow = "行を複製(&D)";
inline constexpr std::string_view kEditRemoveRow = "行を削除(&L)";
inline constexpr std::string_view kEditMoveRowUp = "行を上へ(&K)";
inline constexpr std::string_view kEditMoveRowDown = "行を下へ(&J)";
inline constexpr std::string_view kEditUseSource = "選んだ元をこの行に使う(&S)";
inline constexpr std::string_view kEditPickBackground = "背景色を拾う(&G)";
inline constexpr std::string_view kMenuView = "表示(&V)";
inline constexpr std::string_view kViewFit = "全体表示(&W)";
inline constexpr std::string_view kViewZoom1 = "1:1";
inline constexpr std::string_view kViewZoom2 = "2:1";
inline constexpr std::string_view kViewZoom4 = "4:1";
inline constexpr std::string_view kViewZoom8 = "8:1";
inline constexpr std::string_view kMenuBuild = "作成(&B)";
inline constexpr std::string_view kBuildIntoHost = "Ruvelle に書き込む(&W)...";

// Column heads of the rows' list.
inline constexpr std::string_view kColumnOutput = "出力";
inline constexpr std::string_view kColumnSource = "元";
inline constexpr std::string_view kColumnCrop = "切り出し";
inline constexpr std::string_view kColumnSize = "大きさ";
inline constexpr std::string_view kColumnSeeds = "種点";
inline constexpr std::string_view kColumnFill = "塗り";
inline constexpr std::string_view kColumnBackground = "背景";

// Column heads of the sources' list.
inline constexpr std::string_view kColumnRecordName = "名前";
inline constexpr std::string_view kColumnRecordBytes = "バイト数";

// Field labels below the views.
inline constexpr std::string_view kLabelFilter = "絞り込み";
inline constexpr std::string_view kLabelCrop = "切り出し";
inline constexpr std::string_view kLabelSize = "大きさ";
inline constexpr std::string_view kLabelFill = "塗り";
inline constexpr std::string_view kLabelBackground = "背景";
inline constexpr std::string_view kWholePicture = "(全体)";

// A picture file in the sources' list, after the archive's records.
inline constexpr std::string_view kPictureFileMark = "[画像] ";

// Questions and notes.
inline constexpr std::string_view kAskSaveChanges = "変更を保存しますか？";
inline constexpr std::string_view kCommentsMayBeLost = "開いたﾌｧｲﾙのｺﾒﾝﾄは保存すると失われることがあります.";
inline constexpr std::string_view kAskHostExecutable = "Ruvelle実行ファイルを選んでください";
inline constexpr std::string_view kTableFilesFilter = "キャラクタ表 (*.toml)";
inline constexpr std::string_view kIndexFilesFilter = "ToHeart2インデクス (*.000)";
inline constexpr std::string_view kPictureFilesFilter = "画像 (*.png *.jpg *.jpeg *.bmp)";
inline constexpr std::string_view kHostFilesFilter = "Ruvelle実行ファイル (*.exe)";

// A broken rule as Save and Build refuse it: which picture (from 1), then
// the rule in the table-file errors' words.
std::string RowFaultText(std::size_t row, std::string_view rule);

// A row's numbers as both windows' rows lists show them: a rectangle as
// "left, top, right, bottom", a colour as "red, green, blue", the seeds as
// "(x, y) (x, y)".
std::string RectText(const Rect& rect);
std::string ColourText(Rgb colour);
std::string SeedsText(const std::vector<Point>& seeds);

// The window's caption: the table's name (else its file's name, else
// "無題"), a "*" while it has unsaved changes, then the editor's name.
std::string EditorTitle(std::string_view tableName, bool modified);

}  // namespace pomvella::editor_text
