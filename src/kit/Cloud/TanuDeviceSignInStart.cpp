/*
 * Converts the answer that starts a device sign-in between JSON and its object. Both directions
 * use the same six keys, so what toJson() writes can be read by fromJson().
 */
#include "kit/Cloud/TanuDeviceSignInStart.h"

#include "kit/Cloud/TanuWireDecoding.h"

namespace tanu::kit {

using platform::Json;

TanuDeviceSignInStart TanuDeviceSignInStart::fromJson(const Json& json)
{
    const auto& o = wire::object(json, "the device sign-in answer");
    TanuDeviceSignInStart s;
    s.deviceCode = wire::requiredString(o, "device_code");
    s.userCode = wire::requiredString(o, "user_code");
    s.verificationURI = wire::requiredString(o, "verification_uri");
    // The complete address is read as required, just like the plain one; neither is derived from
    // the other.
    s.verificationURIComplete = wire::requiredString(o, "verification_uri_complete");
    s.expiresIn = wire::requiredInt(o, "expires_in");
    s.interval = wire::requiredInt(o, "interval");
    return s;
}

Json TanuDeviceSignInStart::toJson() const
{
    Json o = Json::object();
    o.set("device_code", deviceCode);
    o.set("user_code", userCode);
    o.set("verification_uri", verificationURI);
    o.set("verification_uri_complete", verificationURIComplete);
    // Both numbers are written as stored, without conversion.
    o.set("expires_in", expiresIn);
    o.set("interval", interval);
    return o;
}

} // namespace tanu::kit
