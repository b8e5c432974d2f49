#include <gtest/gtest.h>

namespace tanu::test {
void initSandbox();
void removeSandbox();
} // namespace tanu::test

// Every test process runs with HOME, XDG_* and TMPDIR pointed at a fresh
// folder of its own, so no test reads or writes the developer's files.
int main(int argc, char** argv)
{
    tanu::test::initSandbox();
    ::testing::InitGoogleTest(&argc, argv);
    int rc = RUN_ALL_TESTS();
    tanu::test::removeSandbox();
    return rc;
}
