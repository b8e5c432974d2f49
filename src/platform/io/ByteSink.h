#pragma once

#include <cstddef>
#include <functional>

namespace tanu::platform {

// Takes the bytes of something written piece by piece, in order.
using ByteSink = std::function<void(const void* data, std::size_t size)>;
// Writes a whole content into the sink it is given.
using ByteProducer = std::function<void(const ByteSink& sink)>;

} // namespace tanu::platform
