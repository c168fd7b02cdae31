#include <gtest/gtest.h>

#include "app/run/HostLauncher.h"

namespace pomvella {
namespace {

TEST(HostLauncherTest, OnlyAWindowsProgramOnAnotherSystemGoesThroughWine)
{
    const std::filesystem::path wine = "/usr/bin/wine";
    // An absolute folder: on Windows it takes the current drive's letter.
    const std::filesystem::path opt = std::filesystem::absolute("/opt");
    struct Case {
        const char* host;
        bool systemIsWindows;
        bool wineFound;
        bool needsWine;
        bool throughWine;
    };
    const Case cases[] = {
        {"Program FIles/Ruvelle/Ruvelle.exe", false, true, true, true},
        {"Ruvelle/RUVELLE.EXE", false, true, true, true},
        {"Ruvelle/ruvelle.Exe", false, true, true, true},
        {"Ruvelle/Ruvelle.exe", false, false, true, false},  // no wine: started directly, may fail
        {"Ruvelle/Ruvelle.exe", true, true, false, false},   // Windows starts it itself
        {"Ruvelle/ruvelle", false, true, false, false},
        {"Ruvelle/exe", false, true, false, false},
        {"Ruvelle/Ruvelle.exe.sh", false, true, false, false},
    };
    for (const Case& c : cases) {
        const std::filesystem::path host = opt / c.host;
        EXPECT_EQ(NeedsWine(host, c.systemIsWindows), c.needsWine) << c.host;
        const HostCommand command = HostLaunchCommand(host, c.systemIsWindows, c.wineFound ? wine : "");
        if (c.throughWine) {
            EXPECT_EQ(command.program, wine) << c.host;
            ASSERT_EQ(command.arguments.size(), 1u) << c.host;
            EXPECT_EQ(command.arguments[0], host) << c.host;
        } else {
            // The whole path is the program, spaces and all; the host gets no arguments.
            EXPECT_EQ(command.program, host) << c.host;
            EXPECT_TRUE(command.arguments.empty()) << c.host;
        }
    }
}

TEST(HostLauncherTest, ARelativeHostIsTheFileInTheCurrentFolderNotOneOnThePath)
{
    const HostCommand command = HostLaunchCommand("Ruvelle", false, "");
    EXPECT_EQ(command.program, std::filesystem::current_path() / "Ruvelle");
}

}  // namespace
}  // namespace pomvella
