// pomvella-program-icon OUT: writes the window's icon as the PNG files of a
// hicolor icon theme, OUT/<size>x<size>/apps/pomvella.png, drawn by the same
// code as the window's own icon. The 32-pixel picture is enlarged by whole
// pixels, so that its edges stay sharp, and reduced smoothly where a size is
// not a whole multiple.
#include <cstdio>
#include <filesystem>

#include <QImage>
#include <QString>

#include "app/qt/ProgramIcon.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QImage IconAt(const QImage& original, int size)
{
    const QImage source = original.convertToFormat(QImage::Format_ARGB32);
    const int factor = (size + source.width() - 1) / source.width();
    QImage enlarged =
        source.scaled(source.width() * factor, source.height() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (enlarged.width() == size)
        return enlarged;
    return enlarged.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pomvella-program-icon OUT\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    const QImage original = pomvella::MakeProgramIconImage();
    for (const int size : kSizes) {
        const std::filesystem::path folder = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path file = folder / "pomvella.png";
        if (error || !IconAt(original, size).save(QString::fromStdString(file.string()), "PNG")) {
            std::fprintf(stderr, "pomvella-program-icon: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
