// pomvella-icon-file: writes the program's icon as an .ico file for the
// Windows resources, from the same drawing as the Qt window's icon. It runs on
// the build machine, so it uses neither Qt nor Win32.
#include <fstream>
#include <iostream>

#include "app/win32-common/IconFile.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: pomvella-icon-file OUT.ico\n";
        return 2;
    }
    const pomvella::Bytes bytes = pomvella::ProgramIconFile();
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::cerr << "pomvella-icon-file: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
