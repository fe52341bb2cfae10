// The committed house shells hold together: sealed rooms, lightmaps by the renderer's convention
// (second UV set, RGBA, no shared texels, light neither black nor blown out, switched lamps in
// alpha) and a dressing that leaves the colliders and the door prefab's child order alone. The
// checks run in Blender (tests/art/fixtures/house_shell_check.py): skipped where it is absent.
#include <gtest/gtest.h>

#include "art/blender_run.hpp"
#include "support/test_world.hpp"

namespace art_test {
namespace {

TEST(HouseShell, RoomsSealedLightmapsByConventionDressingKeepsColliders) {
  if (!BlenderInstalled())
    GTEST_SKIP() << "Blender is not installed (scripts/setup_art.sh installs it): the house shells are not checked";
  wm::test::TempFolder out;
  const std::string root = WM_SOURCE_DIR;
  EXPECT_EQ(RunBlender(root + "/tests/art/fixtures/house_shell_check.py", "'" + root + "'", out.File("check.log")), 0)
      << Slurp(out.File("check.log"));
}

}  // namespace
}  // namespace art_test
