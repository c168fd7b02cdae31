/*
 * Checks when the program offers to run again with raised rights. ShouldOfferElevation takes
 * either an error code or a folder path, and CharacterFolderAccess tries a folder and returns a
 * value that is false when the folder could be made and written. The tests cover which error codes
 * lead to the offer, that a probe leaves its folder empty, that a stale probe file is removed, and
 * that a file in the folder's place is not a rights problem. Where the test runs as root, the last
 * test drops rights in a forked child so that the permission bits apply.
 */
#include <gtest/gtest.h>

#include <fstream>

#if defined(__linux__)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/run/Elevation.h"
#include "tests/support/TempFolder.h"

namespace pomvella {
namespace {

// Only permission_denied and operation_not_permitted count as a lack of rights; an empty code and
// errors that more rights cannot solve, such as a full disk or a read-only medium, give no offer.
TEST(ElevationTest, OnlyALackOfRightsLeadsToTheOffer)
{
    struct Case {
        const char* what;
        std::error_code error;
        bool offer;
    };
    const Case cases[] = {
        {"no error", {}, false},
        {"access denied", std::make_error_code(std::errc::permission_denied), true},
        {"not permitted", std::make_error_code(std::errc::operation_not_permitted), true},
        {"read-only medium", std::make_error_code(std::errc::read_only_file_system), false},
        {"disk full", std::make_error_code(std::errc::no_space_on_device), false},
        {"missing drive or folder", std::make_error_code(std::errc::no_such_file_or_directory), false},
        {"a file where the folder goes", std::make_error_code(std::errc::not_a_directory), false},
        {"a file of the folder's name", std::make_error_code(std::errc::file_exists), false},
        {"name too long", std::make_error_code(std::errc::filename_too_long), false},
        {"input/output error", std::make_error_code(std::errc::io_error), false},
    };
    // Each case's text goes into the failure message so that a failing row can be named.
    for (const Case& c : cases)
        EXPECT_EQ(ShouldOfferElevation(c.error), c.offer) << c.what;
}

#if defined(_WIN32)
TEST(ElevationTest, TheSystemsOwnAccessDeniedCodesOnWindowsLeadToTheOffer)
{
    EXPECT_TRUE(ShouldOfferElevation(std::error_code(5, std::system_category())));     // ERROR_ACCESS_DENIED
    EXPECT_TRUE(ShouldOfferElevation(std::error_code(1314, std::system_category())));  // ERROR_PRIVILEGE_NOT_HELD
    EXPECT_FALSE(ShouldOfferElevation(std::error_code(112, std::system_category())));  // ERROR_DISK_FULL
}
#endif

// The probe creates the missing parents as well, and removes whatever it wrote, so a success
// leaves an existing, empty folder.
TEST(ElevationTest, AWritableFolderIsMadeAndLeftEmpty)
{
    testing::TempFolder folder;
    const std::filesystem::path characterFolder = folder / "Ruvelle" / "B";
    EXPECT_FALSE(CharacterFolderAccess(characterFolder));
    EXPECT_TRUE(std::filesystem::is_directory(characterFolder));
    EXPECT_TRUE(std::filesystem::is_empty(characterFolder));
    // The path overload runs the same probe, so a folder that could be made and written gives no
    // offer.
    EXPECT_FALSE(ShouldOfferElevation(characterFolder));
}

// A probe file of the fixed name, as a run killed mid-probe could leave, is deleted by the next
// probe instead of blocking it or staying behind.
TEST(ElevationTest, AnEarlierVersionsProbeLeftBehindIsRemoved)
{
    testing::TempFolder folder;
    std::filesystem::create_directories(folder / "B");
    std::ofstream(folder / "B" / ".pomvella-access-probe.tmp") << "left by a killed run";
    EXPECT_FALSE(CharacterFolderAccess(folder / "B"));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "B"));
}

// A regular file at the folder's path makes the probe fail, yet the failure is not one that more
// rights would solve, so there is no offer.
TEST(ElevationTest, AFileWhereTheFolderGoesIsNoMatterOfRights)
{
    testing::TempFolder folder;
    std::ofstream(folder / "B") << "a file";
    EXPECT_TRUE(CharacterFolderAccess(folder / "B"));
    EXPECT_FALSE(ShouldOfferElevation(folder / "B"));
}

TEST(ElevationTest, AFolderTheUserCannotWriteLeadsToTheOffer)
{
    testing::TempFolder folder;
    const std::filesystem::path locked = folder / "Program FIles" / "Ruvelle";
    std::filesystem::create_directories(locked);
    // With every write bit removed, the folder can be written only by a user whom permission bits
    // do not bind, such as root.
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    // Neither the folder B inside nor a file in the locked folder itself.
    const auto offered = [&] { return ShouldOfferElevation(locked / "B") && ShouldOfferElevation(locked); };
    // Writing a test file shows whether the bits bind this process; if they do, both the folder B
    // inside and the locked folder itself must lead to the offer.
    if (!std::ofstream(locked / "try").good()) {
        EXPECT_TRUE(offered());
    } else {
        // The bits did not bind, so the try file was written and must go before the probe is run
        // again.
        std::filesystem::remove(locked / "try");
#if defined(__linux__)
        // Root: permission bits bind only once the probe runs as nobody.
        std::filesystem::permissions(folder.Path(), std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
        // The child becomes user and group 65534, which the test calls nobody, so that the
        // permission bits apply to the probe.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // The group is set before the user, because once the user id is dropped the process
            // can no longer change its group.
            if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)
                _exit(2);
            // Exit code 0 means both paths led to the offer, 1 means one did not, and 2 means the
            // rights could not be dropped.
            _exit(offered() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WEXITSTATUS is meaningful only once WIFEXITED holds, so a child killed by a signal fails
        // here.
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 2) << "could not become nobody";
        EXPECT_EQ(WEXITSTATUS(status), 0);
#else
        GTEST_SKIP() << "folder permissions do not bind this user (an administrator, or Wine run as root)";
#endif
    }
    // Whichever branch ran, the probe must not have left B inside the locked folder.
    EXPECT_FALSE(std::filesystem::exists(locked / "B"));
}

}  // namespace
}  // namespace pomvella
