/*
 * Checks photo-library consent recorded as a small JSON file in the application data folder:
 * status() reads the recorded answer, requestAccess() records a grant only when no valid answer
 * exists, and an unreadable pictures folder reports restricted. The fixture points the environment
 * at two temporary folders through a scoped override for each test, so no real consent file is
 * touched.
 */
#include "platform/photolib/PhotoAuthorization.h"

#include "platform/Environment.h"

#include "support/TempDir.h"
#include "support/WithoutFileOverride.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace ferrow::platform {
namespace {

using Status = PhotoAuthorizationStatus;

class PhotoAuthorizationTest : public testing::Test {
protected:
    // Copies the current environment and replaces only the two folders; data and pictures are
    // declared before scoped, so they already exist when this runs inside scoped's initializer.
    Environment withFolders() {
        Environment environment = *Environment::current();
        environment.applicationDataFolder = data / "Brimvale";
        environment.picturesFolder = pictures.path();
        return environment;
    }
    testsupport::TempDir data;
    testsupport::TempDir pictures;
    ScopedEnvironment scoped{withFolders()};
};

TEST_F(PhotoAuthorizationTest, RecordedConsentGivesTheStatus) {
    EXPECT_EQ(PhotoAuthorization::grantFile(), data / "Brimvale/photo-access.json");
    EXPECT_EQ(PhotoAuthorization::status(), Status::notDetermined);
    // Only the exact lower-case strings count; another spelling, a number, broken JSON or an empty
    // file reads as notDetermined.
    const std::pair<const char*, Status> cases[] = {
        {R"({"access": "authorized"})", Status::authorized},
        {R"({"access": "limited"})", Status::limited},
        {R"({"access": "denied"})", Status::denied},
        {R"({"access": "Authorized"})", Status::notDetermined},
        {R"({"access": 3})", Status::notDetermined},
        {R"({"access": "authorized")", Status::notDetermined},
        {"", Status::notDetermined},
    };
    for (const auto& [text, expected] : cases) {
        testsupport::writeFile(PhotoAuthorization::grantFile(), text);
        EXPECT_EQ(PhotoAuthorization::status(), expected) << text;
    }
}

TEST_F(PhotoAuthorizationTest, RequestRecordsTheGrantOnceAndKeepsEarlierAnswers) {
    EXPECT_EQ(PhotoAuthorization::requestAccess(), Status::authorized);
    EXPECT_EQ(PhotoAuthorization::status(), Status::authorized);
    EXPECT_TRUE(std::filesystem::exists(PhotoAuthorization::grantFile()));

    // An earlier denied or limited answer is returned unchanged, and the file's text is not
    // rewritten.
    for (const auto& [text, kept] : {std::pair{R"({"access": "denied"})", Status::denied},
                                     std::pair{R"({"access": "limited"})", Status::limited}}) {
        testsupport::writeFile(PhotoAuthorization::grantFile(), text);
        EXPECT_EQ(PhotoAuthorization::requestAccess(), kept);
        EXPECT_EQ(testsupport::readFile(PhotoAuthorization::grantFile()), text);
    }

    // A damaged consent file counts as never asked, and asking records the grant over it.
    testsupport::writeFile(PhotoAuthorization::grantFile(), "{");
    EXPECT_EQ(PhotoAuthorization::requestAccess(), Status::authorized);
}

TEST_F(PhotoAuthorizationTest, UnreadableLibraryIsRestrictedAndUnwritableConsentChangesNothing) {
    // Skipped when the process can bypass permission bits, since chmod would then not make the
    // folders unreadable.
    testsupport::WithoutFileOverride asUser;
    if (!asUser.permissionsApply()) {
        GTEST_SKIP() << "file permissions do not apply to this process";
    }
    ::chmod(pictures.path().c_str(), 0);
    // With no permission on the pictures folder both calls report restricted, and no consent is
    // written.
    EXPECT_EQ(PhotoAuthorization::status(), Status::restricted);
    EXPECT_EQ(PhotoAuthorization::requestAccess(), Status::restricted);
    EXPECT_FALSE(std::filesystem::exists(PhotoAuthorization::grantFile()));
    ::chmod(pictures.path().c_str(), 0700);

    ::chmod(data.path().c_str(), 0500);
    // The data folder is read-only, so the grant cannot be written; requestAccess reports
    // notDetermined and status agrees.
    EXPECT_EQ(PhotoAuthorization::requestAccess(), Status::notDetermined);
    EXPECT_EQ(PhotoAuthorization::status(), Status::notDetermined);
    ::chmod(data.path().c_str(), 0700);
}

} // namespace
} // namespace ferrow::platform
