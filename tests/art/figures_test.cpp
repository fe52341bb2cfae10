// The figure models: the committed files are what tools/art/figures.py makes, and they pass
// tools/art/figure_check.py, which catches feet sliding against the clip's groundSpeed. Needs
// Blender (a content author's tool): skipped where it is absent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>

#include "art/blender_run.hpp"
#include "support/test_world.hpp"

namespace art_test {
namespace {

const std::string kSource = WM_SOURCE_DIR;

class Figures : public ::testing::Test {
 protected:
  // Lily is the quickest figure to build; one build serves every test.
  static void SetUpTestSuite() {
    if (!BlenderInstalled()) return;
    out_ = std::make_unique<wm::test::TempFolder>();
    // One thread, as tools/art/build_all.sh builds models: the normal-map bake on several
    // threads moves a few texels' last bits from run to run.
    const std::string cmd = "blender -b --factory-startup --python-exit-code 1 -t 1 -P '" + kSource +
                            "/tools/art/figures.py' -- --out '" + out_->Path() + "' Lily >'" + out_->File("blender.log") +
                            "' 2>&1";
    status_ = std::system(cmd.c_str());
  }
  static void TearDownTestSuite() { out_.reset(); }

  void SetUp() override {
    if (!BlenderInstalled())
      GTEST_SKIP() << "Blender is not installed (scripts/setup_art.sh installs it): the figures are not checked";
    ASSERT_EQ(status_, 0) << Slurp(out_->File("blender.log"));
  }

  static std::string Built(const std::string& rel) { return out_->File(rel); }

  static int Check(const std::string& glb) {
    return std::system(("python3 '" + kSource + "/tools/art/figure_check.py' '" + glb + "' >'" + out_->File("check.log") +
                        "' 2>&1")
                           .c_str());
  }

  static inline std::unique_ptr<wm::test::TempFolder> out_;
  static inline int status_ = -1;
};

TEST_F(Figures, TheCommittedFigureIsWhatItsScriptMakes) {
  for (const std::string rel : {"models/figures/Lily.glb", "textures/figures/Lily_color.png",
                                "textures/figures/Lily_normal.png", "textures/figures/Lily_mr.png"}) {
    const std::string built = Slurp(Built(rel));
    ASSERT_GT(built.size(), 1000u) << rel;
    EXPECT_TRUE(built == Slurp(kSource + "/assets/" + rel)) << rel << " differs from what tools/art/figures.py makes";
  }
}

TEST_F(Figures, TheCheckPassesTheFigureAndCatchesAWrongGroundSpeed) {
  ASSERT_EQ(Check(Built("models/figures/Lily.glb")), 0) << Slurp(out_->File("check.log"));

  // The same model claiming its first locomotion clip covers a metre more a second: its planted
  // feet now slide against the ground.
  std::string glb = Slurp(Built("models/figures/Lily.glb"));
  const std::string key = "\"groundSpeed\":";
  const size_t at = glb.find(key);
  ASSERT_NE(at, std::string::npos);
  char& units = glb[at + key.size()];
  ASSERT_TRUE(units >= '0' && units <= '8');
  ++units;  // same length, so the JSON chunk's size still holds
  const std::string broken = out_->File("broken.glb");
  std::ofstream(broken, std::ios::binary) << glb;
  EXPECT_NE(Check(broken), 0);
  EXPECT_NE(Slurp(out_->File("check.log")).find("planted feet slide"), std::string::npos) << Slurp(out_->File("check.log"));
}

}  // namespace
}  // namespace art_test
