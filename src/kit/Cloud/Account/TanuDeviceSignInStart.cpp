/*
 * Converts the answer to a device sign-in request between JSON and a struct. fromJson runs decode
 * through wire::decode, which rewrites a decoding fault as a JsonError with readable text, while a
 * direct call of decode leaves the fault as raised. toJson writes the same six keys, so both lists
 * must change together.
 */
#include "kit/Cloud/Account/TanuDeviceSignInStart.h"

#include "kit/Cloud/Account/TanuWireDecoding.h"

namespace tanu::kit {

using platform::Json;

TanuDeviceSignInStart TanuDeviceSignInStart::fromJson(const Json& json)
{
    return wire::decode(json, decode);
}

TanuDeviceSignInStart TanuDeviceSignInStart::decode(const platform::JsonObjectDecoder& o)
{
    TanuDeviceSignInStart s;
    s.deviceCode = o.string("device_code");
    s.userCode = o.string("user_code");
    s.verificationURI = o.string("verification_uri");
    s.verificationURIComplete = o.string("verification_uri_complete");
    s.expiresIn = o.integer("expires_in");
    s.interval = o.integer("interval");
    return s;
}

Json TanuDeviceSignInStart::toJson() const
{
    Json o = Json::object();
    o.set("device_code", deviceCode);
    o.set("user_code", userCode);
    o.set("verification_uri", verificationURI);
    o.set("verification_uri_complete", verificationURIComplete);
    o.set("expires_in", expiresIn);
    o.set("interval", interval);
    return o;
}

} // namespace tanu::kit
