#pragma once

#include "core/Models/CompressionStats.h"
#include "platform/io/Bytes.h"

namespace tanu::core {

// The compressed PDF and its figures.
struct CompressionOutput {
    platform::Bytes data;
    CompressionStats stats;
};

} // namespace tanu::core
