#pragma once

// The window's layout and texts, shared by the Qt window and the Win32
// window. Positions, sizes and font heights are pixels of the client area at
// 96 dots per inch. The Win32 window multiplies them by its monitor's dots
// per inch / 96 (app/win32/DpiScale.h); the Qt window takes them as Qt's
// device-independent pixels, which Qt scales itself.
namespace pomvella {

struct ControlPlace {
    int left;
    int top;
    int width;
    int height;
    int fontPixels;  // character height of a proportional Japanese Gothic face
    bool bold;
};

inline constexpr int kClientWidth = 514;
inline constexpr int kClientHeight = 168;
// The pixel height of the window's own text, also used by its message boxes.
inline constexpr int kWindowTextPixels = 15;

// In tab order where they take focus: edSrc, btSrc, edDst, btDst, btExec.
inline constexpr ControlPlace kLabel1Place{8, 8, 369, 17, 17, false};
inline constexpr ControlPlace kEdSrcPlace{8, 32, 457, 25, 17, false};
inline constexpr ControlPlace kBtSrcPlace{472, 32, 33, 25, 15, false};
inline constexpr ControlPlace kLabel2Place{8, 64, 369, 17, 17, false};
inline constexpr ControlPlace kEdDstPlace{8, 88, 457, 25, 17, false};
inline constexpr ControlPlace kBtDstPlace{472, 88, 33, 25, 15, false};
inline constexpr ControlPlace kBtExecPlace{200, 128, 113, 33, 18, true};

// UTF-8 texts of the controls.
inline constexpr char kLabel1Text[] = "ToHeart2 データファイルのあるパス";
inline constexpr char kLabel2Text[] = "Ruvelle実行ファイルのあるパス";
inline constexpr char kBrowseText[] = "...";
inline constexpr char kExecText[] = "実　　行";  // two ideographic spaces
inline constexpr char kDefaultHostPath[] = "C:\\Program FIles\\Ruvelle\\Ruvelle.exe";

// The one file name that each browse dialog lists (any letter case).
inline constexpr char kIndexFileName[] = "TH2Data.000";
inline constexpr char kHostFileName[] = "RUVELLE.EXE";

}  // namespace pomvella
