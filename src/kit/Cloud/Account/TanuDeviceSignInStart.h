#pragma once

#include "platform/json/Json.h"

#include <cstdint>
#include <string>

namespace tanu::platform {
class JsonObjectDecoder;
}

namespace tanu::kit {

// The gateway's answer to a device sign-in request: the code the program
// polls with and the short code the user types on the verification page.
// All six keys are required.
struct TanuDeviceSignInStart {
    std::string deviceCode;
    std::string userCode;
    std::string verificationURI;
    std::string verificationURIComplete;
    std::int64_t expiresIn = 0;
    std::int64_t interval = 0;

    static TanuDeviceSignInStart fromJson(const platform::Json& json);
    static TanuDeviceSignInStart decode(const platform::JsonObjectDecoder& object);
    platform::Json toJson() const;

    friend bool operator==(const TanuDeviceSignInStart&, const TanuDeviceSignInStart&) = default;
};

} // namespace tanu::kit
