#include "kit/Utilities/TanuSourceResources.h"
#include "platform/bundle/Bundle.h"

#include <gtest/gtest.h>

using tanu::kit::TanuSourceResources;
namespace fs = std::filesystem;

// Only a program inside the build folder looks in the source tree; an
// installed one, or one beside the build folder, never does.
TEST(TanuSourceResourcesTest, OnlyProgramsInsideTheBuildFolderUseTheSourceTree)
{
    const fs::path self = tanu::platform::executablePath();
    auto source = TanuSourceResources::directoryFor(self);
    ASSERT_TRUE(source) << self; // the tests run from the build folder
    EXPECT_TRUE(fs::is_regular_file(*source / "ai-models-default.json")) << *source;
    EXPECT_EQ(TanuSourceResources::directory(), source);

    // The build folder: two levels above this test program (build/tests/kit_tests).
    const fs::path build = self.parent_path().parent_path();
    for (const fs::path& elsewhere :
         {fs::path("/usr/bin/TanuPDF"), fs::path("/opt/TanuPDF/bin/tanupdf"), build.parent_path() / "TanuPDF",
          fs::path(build.string() + "-other") / "bin/TanuPDF", build, build / ".." / "elsewhere/bin/TanuPDF"})
        EXPECT_FALSE(TanuSourceResources::directoryFor(elsewhere)) << elsewhere;
    EXPECT_EQ(TanuSourceResources::directoryFor(build / "TanuPDF/bin/TanuPDF"), source);
}
