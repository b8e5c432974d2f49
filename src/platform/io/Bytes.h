#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tanu::platform {

// A byte buffer (file contents, PDF data, encoded images).
using Bytes = std::vector<std::uint8_t>;

// Bytes that never change once made, shared by every copy: copying a value
// that holds them (an edit item and its undo snapshots) copies a pointer.
class SharedBytes {
  public:
    SharedBytes() : bytes_(std::make_shared<const Bytes>()) {}
    SharedBytes(Bytes bytes) : bytes_(std::make_shared<const Bytes>(std::move(bytes))) {}
    const Bytes& operator*() const { return *bytes_; }
    const Bytes* operator->() const { return bytes_.get(); }
    // Whether both share one buffer (not only equal contents).
    bool sharesBufferWith(const SharedBytes& other) const { return bytes_ == other.bytes_; }
    friend bool operator==(const SharedBytes& a, const SharedBytes& b)
    {
        return a.bytes_ == b.bytes_ || *a.bytes_ == *b.bytes_;
    }

  private:
    std::shared_ptr<const Bytes> bytes_;
};

inline Bytes toBytes(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}
inline std::string toString(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace tanu::platform
