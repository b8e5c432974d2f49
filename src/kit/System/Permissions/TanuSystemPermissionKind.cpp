/*
 * Looks up each permission's name, settings anchor and settings panel in one constant table. The
 * enum value is the row index, the accessors each read one column, and fromRawValue hands the full
 * list of cases to a shared lookup by name.
 */
#include "kit/System/Permissions/TanuSystemPermissionKind.h"

#include "kit/Utilities/TanuRawValue.h"

namespace tanu::kit {

namespace {

struct Row {
    std::string_view name;
    std::string_view anchor;
    std::string_view panel;
};

// Rows are matched by position alone: camera has the value 6 and reads the seventh row. A new case
// needs its row at the same position, a larger count and a place in allCases; a row left out at
// the end would compile and give empty text.
constexpr Row rows[TanuSystemPermissionKind::count] = {
    {"accessibility", "Privacy_Accessibility", "applications"},
    {"screenRecording", "Privacy_ScreenCapture", "applications"},
    {"systemAudio", "Privacy_AudioCapture", "microphone"},
    {"fullDiskAccess", "Privacy_AllFiles", "applications"},
    {"filesAndFolders", "Privacy_FilesAndFolders", "applications"},
    {"automation", "Privacy_Automation", "applications"},
    {"camera", "Privacy_Camera", "camera"},
    {"microphone", "Privacy_Microphone", "microphone"},
    {"localNetwork", "Privacy_LocalNetwork", "applications"},
};

} // namespace

std::string_view TanuSystemPermissionKind::rawValue() const
{
    return rows[value_].name;
}

std::string_view TanuSystemPermissionKind::anchor() const
{
    return rows[value_].anchor;
}

std::string_view TanuSystemPermissionKind::settingsPanel() const
{
    return rows[value_].panel;
}

std::optional<std::string> TanuSystemPermissionKind::settingsURL() const
{
    return "settings://privacy?" + std::string(anchor());
}

const std::array<TanuSystemPermissionKind, TanuSystemPermissionKind::count>& TanuSystemPermissionKind::allCases()
{
    static const std::array<TanuSystemPermissionKind, count> cases{
        accessibility, screenRecording, systemAudio, fullDiskAccess, filesAndFolders,
        automation,    camera,          microphone,  localNetwork,
    };
    return cases;
}

std::optional<TanuSystemPermissionKind> TanuSystemPermissionKind::fromRawValue(std::string_view raw)
{
    return caseWithRawValue(allCases(), raw);
}

} // namespace tanu::kit
