#pragma once

// Assertions on the engine's error type, for the core and command tests.

#include "core/Models/VORUdovarError.h"

#include <gtest/gtest.h>

namespace tanu::test {

// Expects `call` to throw exactly `expected` (case and payload).
template <typename Call> void expectEngineError(Call&& call, const core::VORUdovarError& expected)
{
    try {
        call();
        ADD_FAILURE() << "no error; expected: " << expected.localizedDescription();
    } catch (const core::VORUdovarError& error) {
        EXPECT_EQ(error, expected) << error.localizedDescription();
    }
}

} // namespace tanu::test
