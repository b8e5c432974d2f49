/*
 * Remembers in one preferences entry when each permission was last prompted for. The public
 * operations take the lock first, and all but resetAll then load the whole dictionary; those that
 * change it write it back whole. load and store take no lock themselves, so they must be called
 * with it held.
 */
#include "kit/System/Permissions/TanuPermissionPromptLedger.h"

#include "platform/prefs/Preferences.h"

namespace tanu::kit {

using platform::Json;

namespace {
double secondsSince1970(std::chrono::system_clock::time_point at)
{
    // Fractions are kept: a moment 1500 ms after the epoch gives 1.5.
    return std::chrono::duration<double>(at.time_since_epoch()).count();
}
} // namespace

TanuPermissionPromptLedger::TanuPermissionPromptLedger(std::string storageKey, platform::Preferences& defaults)
    : storageKey_(std::move(storageKey)), defaults_(defaults)
{
}

std::map<std::string, double> TanuPermissionPromptLedger::load() const
{
    std::map<std::string, double> entries;
    const auto stored = defaults_.value(storageKey_);
    if (!stored || !stored->isObject()) {
        return {};
    }
    for (const auto& [permission, moment] : stored->asObject()) {
        // One value that is not a number empties the whole result, including entries already read,
        // so the next mark or claim writes back just its own entry.
        if (!moment.isNumber()) {
            return {};
        }
        entries[permission] = moment.asDouble();
    }
    return entries;
}

void TanuPermissionPromptLedger::store(const std::map<std::string, double>& entries)
{
    Json::Object object;
    for (const auto& [permission, moment] : entries) {
        object.emplace_back(permission, moment);
    }
    defaults_.set(storageKey_, Json(std::move(object)));
}

bool TanuPermissionPromptLedger::hasPrompted(const std::string& permission)
{
    std::lock_guard guard(lock_);
    return load().count(permission) > 0;
}

void TanuPermissionPromptLedger::markPrompted(const std::string& permission, std::chrono::system_clock::time_point at)
{
    std::lock_guard guard(lock_);
    auto entries = load();
    entries[permission] = secondsSince1970(at);
    store(entries);
}

bool TanuPermissionPromptLedger::claimOneTimePrompt(const std::string& permission,
                                                    std::chrono::system_clock::time_point at)
{
    std::lock_guard guard(lock_);
    auto entries = load();
    // The check and the write happen under one hold of the lock, so two threads cannot both find
    // the permission absent. A refused claim keeps the earlier time, whereas markPrompted
    // overwrites it.
    if (entries.count(permission) > 0) {
        return false;
    }
    entries[permission] = secondsSince1970(at);
    store(entries);
    return true;
}

void TanuPermissionPromptLedger::reset(const std::string& permission)
{
    std::lock_guard guard(lock_);
    auto entries = load();
    entries.erase(permission);
    store(entries);
}

void TanuPermissionPromptLedger::resetAll()
{
    std::lock_guard guard(lock_);
    defaults_.remove(storageKey_);
}

} // namespace tanu::kit
