// Skinned figures: the reader takes a skin and its clips into the engine's axes, a pose sampled
// from the clips gives bone matrices worked out by hand from the fixture's keys, and broken skins
// and clips are refused naming the file and the fault.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/core/content_error.hpp"
#include "platform/render/gltf_reader.hpp"
#include "platform/render/skeleton_pose.hpp"
#include "skinned_figure_files.hpp"

namespace wm::test {
namespace {

constexpr float kEps = 1e-5f;
const float kS = std::sqrt(0.5f);  // sin and cos of 45°

Model Read(const SkinnedFigure& f) {
  ImageTable images;
  const std::vector<uint8_t> glb = f.Glb();
  return ReadGltf(SkinnedFigure::kPath, glb, images);
}

Vec3 Skinned(const SkeletonPose& pose, const Model& m, size_t v) {
  const ModelSkinWeights& w = m.skinWeights[v];
  Vec3 out;
  for (int k = 0; k < 4; ++k) out = out + TransformPoint(pose.Palette()[w.joints[k]], m.vertices[v].position) * w.weights[k];
  return out;
}

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, kEps) << what;
  EXPECT_NEAR(a.y, b.y, kEps) << what;
  EXPECT_NEAR(a.z, b.z, kEps) << what;
}

TEST(SkinnedModel, TheSkinAndClipsAreReadIntoTheEnginesAxes) {
  for (bool shortWeights : {false, true}) {
    const Model m = Read(SkinnedFigure(shortWeights));
    ASSERT_EQ(m.nodes.size(), 3u);
    EXPECT_EQ(m.skin.joints, (std::vector<int32_t>{m.FindNode("Hips"), m.FindNode("Arm")}));
    EXPECT_TRUE(m.meshes[0].skinned);
    ASSERT_EQ(m.skinWeights.size(), 3u);
    EXPECT_EQ(m.skinWeights[2].joints[0], 0);
    EXPECT_EQ(m.skinWeights[2].joints[1], 1);
    EXPECT_NEAR(m.skinWeights[2].weights[0] + m.skinWeights[2].weights[1], 1.0f, kEps) << "weights sum to 1";
    EXPECT_NEAR(m.skinWeights[2].weights[0], 0.5f, 1e-4f);
    // Arm at glTF (1, 0, 0) is the engine's (-1, 0, 0); an inverse bind matrix is mirrored too.
    ExpectNear(m.nodes[size_t(m.FindNode("Arm"))].translation, {-1, 0, 0}, "Arm's rest");
    EXPECT_FLOAT_EQ(m.skin.inverseBind[1][12], 1);
    EXPECT_FLOAT_EQ(m.skin.inverseBind[1][13], -1);

    const ModelClip* wave = m.FindClip("Wave");
    const ModelClip* walk = m.FindClip("Walk");
    ASSERT_TRUE(wave && walk && m.FindClip("Idle"));
    EXPECT_FALSE(wave->loop);
    EXPECT_FLOAT_EQ(wave->duration, 2);
    EXPECT_TRUE(walk->loop);
    EXPECT_FLOAT_EQ(walk->groundSpeed, 1.5f);
    const ModelChannel& turn = wave->channels[0];
    EXPECT_EQ(turn.path, ClipPath::Rotation);
    EXPECT_EQ(wave->channels[1].interpolation, ClipInterpolation::Step);
    // A turn about glTF +Z is one about -Z seen in the mirror: (x, y, z, w) -> (x, -y, -z, w).
    EXPECT_EQ(std::vector<float>(turn.values.begin() + 4, turn.values.end()), (std::vector<float>{0, -0.0f, -kS, kS}));
  }
}

TEST(SkinnedModel, APoseGivesTheBoneMatricesWorkedOutFromTheKeys) {
  const auto model = std::make_shared<const Model>(Read(SkinnedFigure()));
  const ModelClip& wave = *model->FindClip("Wave");
  SkeletonPose pose;
  pose.Bind(model);
  // At rest every joint is where it was bound: the palette is the identity.
  for (const Mat4& m : pose.Palette())
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m[size_t(i)], kIdentity4[size_t(i)], kEps);

  // Wave at 0.5 s: Arm turned 45° about glTF +Z, Hips still at (0, 1, 0).
  // glTF: P1 = T(1,1,0) Rz(45°) T(-1,-1,0), its translation (1,1,0) - Rz(45°)(1,1,0) = (1, 1 - √2, 0).
  // Engine, S P1 S: the (0,1) and (1,0) elements and x of the translation change sign.
  pose.Apply(wave, 0.5f, 1);
  pose.Finish();
  const Mat4& p1 = pose.Palette()[1];
  const Mat4 expected{kS, -kS, 0, 0, kS, kS, 0, 0, 0, 0, 1, 0, -1, 1 - std::sqrt(2.0f), 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(p1[size_t(i)], expected[size_t(i)], kEps) << "element " << i;
  // Vertex 2, glTF (2, 1, 0), half on each joint: ((2, 1, 0) + (1 + √½, 1 + √½, 0)) / 2, x mirrored.
  ExpectNear(Skinned(pose, *model, 2), {-(3 + kS) / 2, (2 + kS) / 2, 0}, "vertex 2 at 0.5 s");
  ExpectNear(Skinned(pose, *model, 0), {0, 0.5f, 0}, "vertex 0 rides the unmoved hips");

  // STEP holds a key until the next: the hips jump at 2 s, not before. Past the end a clip that
  // does not loop holds its last key.
  for (auto [time, hipsY] : {std::pair{1.99f, 0.0f}, {2.0f, 1.0f}, {7.0f, 1.0f}}) {
    pose.Rest();
    pose.Apply(wave, time, 1);
    pose.Finish();
    EXPECT_NEAR(pose.Palette()[0][13], hipsY, kEps) << "hips at " << time << " s";
  }

  // A looping clip wraps: Walk at 1.25 s is Walk at 0.25 s, the hips 0.1 up.
  pose.Rest();
  pose.Apply(*model->FindClip("Walk"), 1.25f, 1);
  pose.Finish();
  EXPECT_NEAR(pose.Palette()[0][13], 0.1f, kEps);

  // Half of Wave at 1 s (Arm at 90°) over Idle (Arm at rest) is Wave at 0.5 s.
  pose.Rest();
  pose.Apply(*model->FindClip("Idle"), 0, 1);
  pose.Apply(wave, 1, 0.5f);
  pose.Finish();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(pose.Palette()[1][size_t(i)], expected[size_t(i)], kEps) << "blend, element " << i;

  // A turn given in model space swings what is below the node: a quarter turn about +Y of the
  // hips takes the arm from (-1, 1, 0) to (0, 1, 1).
  pose.Rest();
  pose.Turn(model->FindNode("Hips"), Quat::AngleAxis(90, Vec3::Up()));
  pose.Finish();
  const Mat4& arm = pose.NodeMatrix(model->FindNode("Arm"));
  ExpectNear({arm[12], arm[13], arm[14]}, {0, 1, 1}, "the arm after the hips' turn");
}

TEST(SkinnedModel, BrokenSkinsAndClipsAreRefusedNamingTheFileAndTheFault) {
  using Json = nlohmann::json;
  struct Case {
    const char* name;
    std::function<void(SkinnedFigure&)> breakIt;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"cubic spline", [](auto& f) { f.doc["animations"][0]["samplers"][0]["interpolation"] = "CUBICSPLINE"; },
       "animation 'Wave' channel 0 is CUBICSPLINE, which is not read"},
      {"too many joints",
       [](auto& f) {
         Json joints = Json::array();
         for (int i = 0; i < 65; ++i) {
           f.doc["nodes"].push_back({{"name", "J" + std::to_string(i)}});
           f.doc["scenes"][0]["nodes"].push_back(f.doc["nodes"].size() - 1);
           joints.push_back(f.doc["nodes"].size() - 1);
         }
         f.doc["skins"][0] = {{"joints", joints}};
       },
       "skin 0 has 65 joints, more than the 64 a skin may have"},
      {"a weight on a joint the skin lacks", [](auto& f) { f.doc["skins"][0] = {{"joints", {1}}}; },
       "a vertex weights joint 1, but skin 0 has 1 joints"},
      {"two skins", [](auto& f) { f.doc["skins"].push_back(f.doc["skins"][0]); }, "2 skins; a model may have one"},
      {"keys out of order",
       [](auto& f) {
         const float times[2] = {1, 0};
         const int a = f.template Accessor<float>({times[0], times[1]}, SkinnedFigure::kFloat, "SCALAR", 1);
         f.doc["animations"][0]["samplers"][0]["input"] = a;
       },
       "animation 'Wave' channel 0: key 1 is at time 0, not a time after the key before"},
      {"keys and values disagree", [](auto& f) { f.doc["animations"][1]["samplers"][0]["input"] = 7; /* 0..2 s, 2 keys */ },
       "animation 'Walk' channel 0 has 2 key times and 3 values"},
      {"joints without weights", [](auto& f) { f.doc["meshes"][0]["primitives"][0]["attributes"].erase("WEIGHTS_0"); },
       "mesh 0 primitive 0 has JOINTS_0 or WEIGHTS_0 without the other"},
      {"whole-number weights", [](auto& f) { f.doc["accessors"][3]["componentType"] = SkinnedFigure::kUByte;
                                             },
       "WEIGHTS_0 is neither floats nor normalized unsigned bytes or shorts"},
      {"loop not a flag", [](auto& f) { f.doc["animations"][2]["extras"]["loop"] = "yes"; }, "animation 'Idle': extras loop is not true or false"},
      {"a channel on a missing node", [](auto& f) { f.doc["animations"][1]["channels"][0]["target"]["node"] = 9; },
       "animation 'Walk' channel 0 animates node 9, which is not in the scene"},
  };
  for (const Case& c : cases) {
    SkinnedFigure f;
    c.breakIt(f);
    try {
      Read(f);
      ADD_FAILURE() << c.name << ": read";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(SkinnedFigure::kPath), std::string::npos) << c.name << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace wm::test
