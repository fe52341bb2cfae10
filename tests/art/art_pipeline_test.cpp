// The art pipeline gives the same bytes for the same inputs, so committed models change only
// when their scripts do. Needs Blender (a content author's tool): skipped where it is absent.
#include <gtest/gtest.h>

#include "art/blender_run.hpp"
#include "support/test_world.hpp"

namespace art_test {
namespace {

TEST(ArtPipeline, OneModelBuiltTwiceGivesIdenticalBytes) {
  if (!BlenderInstalled())
    GTEST_SKIP() << "Blender is not installed (scripts/setup_art.sh installs it): the art pipeline is not checked";
  wm::test::TempFolder out;
  const std::string script = std::string(WM_SOURCE_DIR) + "/tests/art/fixtures/small_model.py";
  for (const char* name : {"a.glb", "b.glb"})
    ASSERT_EQ(RunBlender(script, "'" + out.File(name) + "'", out.File("blender.log")), 0) << Slurp(out.File("blender.log"));
  const std::string a = Slurp(out.File("a.glb"));
  ASSERT_GT(a.size(), 1000u) << Slurp(out.File("blender.log"));
  EXPECT_EQ(a, Slurp(out.File("b.glb")));
}

}  // namespace
}  // namespace art_test
