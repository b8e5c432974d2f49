/*
 * Checks what the permission centre works out about the desktop: the settings panel for each kind
 * of permission, the class of a code signature, which folders are protected, and what the session
 * grants. Folder rules run against temporary homes passed in as arguments, first with default
 * names and then with the user's own. Walk rules build on the same folders and add the starting
 * point of the walk. Session checks read environment variables, which belong to the whole process,
 * so they are changed only inside a scope and put back afterwards.
 */
#include "kit/System/Permissions/TanuPermissionCenter.h"
#include "platform/system/DesktopSession.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace tanu::kit;
using Category = TanuProtectedFolderCategory;
using Status = TanuCodeSignatureStatus;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one scope.
struct ScopedEnv {
    std::string name;
    // Stays empty if the variable did not exist, which keeps that apart from a variable set to
    // empty text.
    std::optional<std::string> old;
    // A null value removes the variable for the scope instead of setting it.
    ScopedEnv(std::string n, const char* value) : name(std::move(n))
    {
        // The text is copied before the change, since setenv may invalidate the pointer that
        // getenv returned.
        if (const char* v = std::getenv(name.c_str())) {
            old = v;
        }
        value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }
    ~ScopedEnv() { old ? setenv(name.c_str(), old->c_str(), 1) : unsetenv(name.c_str()); }
};

} // namespace

TEST(TanuPermissionCenterTest, KindsAndSettingsPanels)
{
    std::vector<std::string> names;
    for (const auto kind : TanuSystemPermissionKind::allCases()) {
        names.emplace_back(kind.rawValue());
        EXPECT_EQ(TanuSystemPermissionKind::fromRawValue(kind.rawValue()), kind);
        EXPECT_EQ(kind.settingsURL(), "settings://privacy?" + std::string(kind.anchor()));
    }
    // The order is compared too, so moving a kind within allCases() fails here.
    EXPECT_EQ(names,
              (std::vector<std::string>{"accessibility", "screenRecording", "systemAudio", "fullDiskAccess",
                                        "filesAndFolders", "automation", "camera", "microphone", "localNetwork"}));
    EXPECT_EQ(TanuSystemPermissionKind(TanuSystemPermissionKind::fullDiskAccess).anchor(), "Privacy_AllFiles");
    EXPECT_FALSE(TanuSystemPermissionKind::fromRawValue("Camera"));

    std::vector<std::vector<std::string>> spawned;
    tanu::platform::Workspace::Launcher launcher;
    // Records the command line instead of starting a program, so the test opens no window.
    launcher.spawn = [&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    };
    TanuPermissionCenter::openSystemSettings(TanuSystemPermissionKind::camera, launcher);
    TanuPermissionCenter::openSystemSettings(TanuSystemPermissionKind::screenRecording, launcher);
    EXPECT_EQ(spawned, (std::vector<std::vector<std::string>>{{"gnome-control-center", "camera"},
                                                              {"gnome-control-center", "applications"}}));
}

TEST(TanuPermissionCenterTest, CodeRequirementsAndSignatures)
{
    EXPECT_EQ(TanuPermissionCenter::classifyCodeRequirement(" \n\t "), Status::unknown());
    // The text is trimmed at both ends but keeps its case, while the search for the certificate
    // ignores case.
    EXPECT_EQ(TanuPermissionCenter::classifyCodeRequirement("  identifier x and CERTIFICATE LEAF = H\"ab\"\n"),
              Status::stableCertificate("identifier x and CERTIFICATE LEAF = H\"ab\""));
    // A stable anchor wins over a cdhash in the same requirement; only a cdhash on its own counts
    // as ad hoc.
    EXPECT_EQ(TanuPermissionCenter::classifyCodeRequirement("cdhash H\"1\" or anchor apple"),
              Status::stableCertificate("cdhash H\"1\" or anchor apple"));
    EXPECT_EQ(TanuPermissionCenter::classifyCodeRequirement("cdhash H\"1\""), Status::adHocCDHash("cdhash H\"1\""));
    EXPECT_EQ(TanuPermissionCenter::classifyCodeRequirement("identifier x"), Status::unknown());
    EXPECT_TRUE(Status::stableCertificate("r").isStableForTCC());
    EXPECT_FALSE(Status::adHocCDHash("r").isStableForTCC());
    EXPECT_EQ(Status::unsignedCode().requirementSummary(), "unsigned");
    EXPECT_EQ(Status::unknown().requirementSummary(), "unknown");
    EXPECT_EQ(Status::adHocCDHash("r").requirementSummary(), "r");

    // An existing program without a signature is unsigned, whereas a missing one cannot be judged
    // and is unknown.
    EXPECT_EQ(TanuPermissionCenter::codeSignatureStatus("/bin/sh"), Status::unsignedCode());
    EXPECT_EQ(TanuPermissionCenter::codeSignatureStatus("/no/such/program"), Status::unknown());
}

TEST(TanuPermissionCenterTest, ProtectedFoldersAreTheDesktopsPlaces)
{
    const std::string h = tanu::test::makeTempDir("home").string();
    // Folder names must match as whole path components, so Documentsx is not Documents. Photo and
    // music libraries are recognised by their extension in any case, also for paths inside them
    // and outside the home folder.
    const struct {
        std::string path;
        std::optional<Category> category;
    } cases[] = {
        {h + "/Documents/taxes", Category::documents},
        {h + "/Documentsx", std::nullopt},
        {h + "/Desktop", Category::desktop},
        {h + "/Downloads/a/b", Category::downloads},
        {h + "/.local/share/evolution/mail/local", Category::libraryAppData},
        {h + "/.thunderbird/abc.default", Category::libraryAppData},
        {h + "/.local/share/keyrings", Category::libraryAppData},
        {h + "/.local/share/applications", std::nullopt},
        {h + "/Pictures/Holiday.PhotosLibrary/originals", Category::photosLibrary},
        {"/media/disk/Old.musiclibrary", Category::mediaLibrary},
        {h + "/Music", std::nullopt},
    };
    EXPECT_EQ(rawValue(Category::libraryAppData), "libraryAppData");
    EXPECT_EQ(rawValue(Category::mediaLibrary), "mediaLibrary");
    for (const auto& c : cases) {
        EXPECT_EQ(TanuPermissionCenter::classifyProtectedFolder(c.path, h), c.category) << c.path;
        // A trailing slash on the home folder must not change the answer.
        EXPECT_EQ(TanuPermissionCenter::classifyProtectedFolder(c.path, h + "/"), c.category) << c.path;
    }

    // The user's own names for the folders, and a folder switched off by pointing it at home.
    fs::create_directories(h + "/.config");
    // The stream is a temporary and is closed at the end of the statement, so the whole file is on
    // disk before the next check reads it.
    std::ofstream(h + "/.config/user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                    "XDG_DESKTOP_DIR=\"$HOME/Masaüstü\"\n"
                                                    "XDG_DOCUMENTS_DIR=\"$HOME/\"\n"
                                                    "XDG_DOWNLOAD_DIR=\"/data/indirilenler\"\n";
    EXPECT_EQ(TanuPermissionCenter::classifyProtectedFolder(h + "/Masaüstü/x", h), Category::desktop);
    // A configured name replaces the default one, which makes ~/Desktop an ordinary folder now.
    EXPECT_EQ(TanuPermissionCenter::classifyProtectedFolder(h + "/Desktop", h), std::nullopt);
    // Taken literally, the Documents entry would cover everything below home, Music included.
    EXPECT_EQ(TanuPermissionCenter::classifyProtectedFolder(h + "/Music", h), std::nullopt) << "no Documents folder";
    // An absolute path outside the home folder is accepted as well.
    EXPECT_EQ(TanuPermissionCenter::classifyProtectedFolder("/data/indirilenler", h), Category::downloads);
}

TEST(TanuPermissionCenterTest, WalksLeaveProtectedFoldersAlone)
{
    const std::string h = tanu::test::makeTempDir("walk").string();
    const std::string lib = h + "/.local/share";
    // A walk skips a protected folder when it meets it from outside, but not when it started in
    // that folder or below it. Starting at home, all of .local/share is skipped; starting at
    // .local/share, only protected folders in it are, so evolution/mail is skipped and
    // applications is not. Desktop/inside is not skipped itself, because a walk from home already
    // stops at Desktop. Paths that do not lie below the root are never skipped.
    const struct {
        std::string path;
        std::string root;
        bool skip;
    } cases[] = {
        {h + "/Desktop", h, true},
        {h + "/Desktop/inside", h, false},
        {lib, h, true},
        {lib + "/Trash", h, true},
        {h + "/.thunderbird", h, true},
        {h + "/Projects", h, false},
        {h + "/Desktop", "/", true},
        {h + "/Desktop", h + "/Projects", false},
        {lib + "/evolution/mail", lib, true},
        {lib + "/applications", lib, false},
        {lib + "/evolution/mail", lib + "/evolution/mail", false},
        {lib + "/evolution/mail/inbox", lib + "/evolution/mail", false},
        {lib + "/evolution", lib + "/evolution/mail/inbox", false},
        {h + "/Media/Family.photoslibrary", h, true},
        {h + "/Media/Family.photoslibrary", h + "/Media/Family.photoslibrary", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TanuPermissionCenter::shouldSkipSubdirectoryToAvoidTCCPrompts(c.path, c.root, false, h), c.skip)
            << c.path << " from " << c.root;
        // Trailing slashes on the path and the home folder have to give the same result.
        EXPECT_EQ(TanuPermissionCenter::shouldSkipSubdirectoryToAvoidTCCPrompts(c.path + "/", c.root, false, h + "/"),
                  c.skip)
            << c.path << " from " << c.root;
        // With true as the third argument, no row is skipped, whatever the root.
        EXPECT_FALSE(TanuPermissionCenter::shouldSkipSubdirectoryToAvoidTCCPrompts(c.path, c.root, true, h));
    }
    // The tilde is resolved through HOME, which therefore has to point at the temporary folder for
    // this check.
    const ScopedEnv home("HOME", h.c_str());
    EXPECT_TRUE(TanuPermissionCenter::shouldSkipSubdirectoryToAvoidTCCPrompts("~/Desktop", "~", false, "~/"));
}

TEST(TanuPermissionCenterTest, WhatTheSessionTells)
{
    const std::string h = tanu::test::makeTempDir("fda").string();
    EXPECT_TRUE(TanuPermissionCenter::isFullDiskAccessGranted(h, true));
    EXPECT_FALSE(TanuPermissionCenter::isFullDiskAccessGranted(h + "/missing", false));

    {
        // WAYLAND_DISPLAY is removed first, so that a developer's own Wayland session cannot
        // decide the result.
        const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        const ScopedEnv type("XDG_SESSION_TYPE", "x11");
        const ScopedEnv display("DISPLAY", ":42");
        EXPECT_TRUE(TanuPermissionCenter::isAccessibilityGranted(true));
        EXPECT_TRUE(TanuPermissionCenter::isScreenRecordingGranted());
    }
    {
        const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
        EXPECT_FALSE(TanuPermissionCenter::isAccessibilityGranted(false));
        // No permission store runs on the test's session bus: nothing is granted.
        EXPECT_FALSE(tanu::platform::desktop::portalPermission("screenshot", "screenshot").value_or(false));
        EXPECT_FALSE(TanuPermissionCenter::isScreenRecordingGranted());
    }
    {
        // A text console with neither display variable gives no accessibility access.
        const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        const ScopedEnv type("XDG_SESSION_TYPE", "tty");
        const ScopedEnv display("DISPLAY", nullptr);
        EXPECT_FALSE(TanuPermissionCenter::isAccessibilityGranted(false));
    }

    const fs::path info = fs::path(h) / "flatpak-info";
    // The file does not exist yet, and its absence is what marks a program as running outside a
    // sandbox.
    EXPECT_FALSE(tanu::platform::desktop::sandbox(info)) << "outside a sandbox";
    std::ofstream(info) << "[Application]\nname=com.tanuforge.TanuDisk\n\n[Context]\nfilesystems=xdg-download;\n";
    // An assertion rather than an expectation, because the lines after it dereference the result.
    ASSERT_TRUE(tanu::platform::desktop::sandbox(info));
    EXPECT_EQ(tanu::platform::desktop::sandbox(info)->applicationId, "com.tanuforge.TanuDisk");
    EXPECT_FALSE(tanu::platform::desktop::sandbox(info)->seesHome);
    // Opening the stream again empties the file, so this text replaces the first one. Read-only
    // access through home:ro is enough to see the home folder, while xdg-download above was not.
    std::ofstream(info) << "[Application]\nname=com.tanuforge.TanuDisk\n[Context]\nfilesystems=home:ro;\n";
    EXPECT_TRUE(tanu::platform::desktop::sandbox(info)->seesHome);
}
