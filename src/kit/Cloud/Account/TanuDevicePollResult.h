/*
 * Carries the outcome of one poll as a kind and a token. The factories keep the two in step:
 * approved() takes the token, the other four leave it empty. Equality compares both fields.
 */
#pragma once

#include <string>

namespace tanu::kit {

// The outcome of one device sign-in poll.
struct TanuDevicePollResult {
    enum class Case { approved, pending, slowDown, denied, expired };

    Case kind = Case::pending;
    // The stored token (approved only).
    std::string token;

    static TanuDevicePollResult approved(std::string token) { return {Case::approved, std::move(token)}; }
    static TanuDevicePollResult pending() { return {Case::pending, {}}; }
    static TanuDevicePollResult slowDown() { return {Case::slowDown, {}}; }
    static TanuDevicePollResult denied() { return {Case::denied, {}}; }
    static TanuDevicePollResult expired() { return {Case::expired, {}}; }

    friend bool operator==(const TanuDevicePollResult&, const TanuDevicePollResult&) = default;
};

} // namespace tanu::kit
