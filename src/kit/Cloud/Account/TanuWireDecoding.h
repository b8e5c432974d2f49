#pragma once

#include "platform/json/JsonDecoder.h"

#include <string>
#include <utility>

// The gateway's snake-case JSON is read with platform::JsonObjectDecoder and
// its default rules: a missing key and a JSON null are the same, integers also
// accept whole numbers written with a fraction (12.0), flags only true and
// false. A fault fails the whole answer.
namespace tanu::kit::wire {

// Decodes one answer with decode(const platform::JsonObjectDecoder&); a fault
// throws platform::JsonError with the text the account views show ("The data
// couldn't be read: missing key at balance_micros.").
template <class Decode> auto decode(const platform::Json& json, Decode decode)
{
    try {
        return decode(platform::JsonObjectDecoder(json));
    } catch (const platform::JsonDecodeError& error) {
        throw platform::JsonError(std::string("The data couldn't be read: ") + error.what() + ".");
    }
}

} // namespace tanu::kit::wire
