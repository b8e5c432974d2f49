#pragma once

// Internal to the platform layer: UTF-8 into and out of ICU's strings, for
// the code over ICU. It calls ICU's functions only and never refers to its
// data (a class's vtable or typeinfo, as UnicodeString's inline constructors
// and toUTF8String do), so that a program may load ICU when it is first
// called (see lazy/make_lazy_stubs.py); the code over ICU keeps to that.

#ifndef TANU_PLATFORM_INTERNAL
#error "IcuText.h is private to the platform layer"
#endif

#include <cstdint>
#include <string>
#include <string_view>
#include <unicode/unistr.h>

namespace tanu::platform::unicode {

// Ill-formed UTF-8 is read with U+FFFD in place of the bad bytes.
icu::UnicodeString toIcu(std::string_view text);
// An unpaired surrogate is written as U+FFFD.
std::string toUtf8(const icu::UnicodeString& text);
std::string toUtf8(const char16_t* units, std::int32_t length);

} // namespace tanu::platform::unicode
