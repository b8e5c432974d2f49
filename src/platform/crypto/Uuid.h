#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tanu::platform {

// A 128-bit universally unique identifier.
class Uuid {
  public:
    Uuid() = default; // all zero
    explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A fresh random (version 4) identifier from the system's secure random source.
    static Uuid random();
    // Parses the textual form "E621E1F8-C36C-495A-93FC-0C247A3E6E5F" (either case).
    static std::optional<Uuid> fromString(std::string_view text);

    // The textual form in upper case, as the platform writes it.
    std::string uuidString() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

  private:
    std::array<std::uint8_t, 16> bytes_{};
};

} // namespace tanu::platform

template <> struct std::hash<tanu::platform::Uuid> {
    std::size_t operator()(const tanu::platform::Uuid& u) const noexcept
    {
        std::size_t h = 1469598103934665603ull;
        for (auto b : u.bytes())
            h = (h ^ b) * 1099511628211ull;
        return h;
    }
};
