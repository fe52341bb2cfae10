// Figure playback: the clip named like the animator's state plays, cross-fading as the
// transition says, at the rate the figure's ground speed asks; a timeline's pose track shows its
// clips; the head turns toward a point within its limit; and a state without a clip is a content
// error naming the model and the controller. Uses the hand-made figure of the render tests.
#include <gtest/gtest.h>

#include "anim_test_util.hpp"
#include "platform/anim/animator.hpp"
#include "platform/anim/figure_animator.hpp"
#include "platform/anim/timeline.hpp"
#include "platform/core/content_error.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/skinned_figure_files.hpp"
#include "support/test_world.hpp"

namespace wm::test {
namespace {

constexpr const char* kController = R"({
  "parameters": [{"name": "isWalking", "type": "bool"}],
  "entryState": "Idle",
  "states": [{"name": "Idle", "length": 2}, {"name": "Walk", "length": 1}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "duration": 0.5, "conditions": [{"parameter": "isWalking"}]},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "isWalking", "mode": "false"}]}]})";

class FigureAnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override { FigureAnimator::SetSampling(true); }
  void TearDown() override { FigureAnimator::SetSampling(false); }

  // A figure at the origin; with `controller`, driven by an animator running it.
  FigureAnimator& Figure(const char* controller = kController) {
    GameObject& o = w.Create("Figure");
    renderer = &o.AddComponent<MeshRenderer>();
    renderer->model = SkinnedFigure::kPath;
    if (controller) {
      animator = &o.AddComponent<Animator>();
      animator->SetController(ControllerFromJson(controller, "Animation/FigureController"));
    }
    return o.AddComponent<FigureAnimator>();
  }
  // Steps `seconds`, moving the figure along +Z at `speed` metres a second.
  void Walk(FigureAnimator& f, float speed, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += w.FrameTime()) {
      Transform& tr = f.GetTransform();
      tr.SetPosition(tr.Position() + Vec3{0, 0, speed * w.FrameTime()});
      w.Step();
    }
  }
  float HipsOffset() const { return renderer->pose.Palette()[0][13]; }  // the hips' height over their rest

  SkinnedFigureFiles files;
  TestWorld w{0.05f};
  MeshRenderer* renderer = nullptr;
  Animator* animator = nullptr;
};

TEST_F(FigureAnimatorTest, TheStatesClipPlaysCrossFadingAtTheRateTheGroundSpeedAsks) {
  FigureAnimator& f = Figure();
  Walk(f, 1.5f, 2);  // at Walk's ground speed, so it will play at rate 1
  EXPECT_EQ(f.Playing(), "Idle");
  EXPECT_FLOAT_EQ(f.PlaybackRate(), 1) << "a clip without a ground speed plays as authored";
  EXPECT_NEAR(HipsOffset(), 0, 1e-5f);

  // The transition asks for half a second: a quarter in, Walk (at 0.25 s, hips 0.1 up) is half laid over Idle.
  animator->SetBool("isWalking", true);
  Walk(f, 1.5f, 0.25f);
  EXPECT_EQ(f.Playing(), "Walk");
  EXPECT_NEAR(f.PlaybackRate(), 1, 1e-3f);
  EXPECT_NEAR(f.PlayingTime(), 0.25f, 1e-3f);
  EXPECT_NEAR(HipsOffset(), 0.05f, 1e-3f);
  Walk(f, 1.5f, 0.25f);
  EXPECT_NEAR(HipsOffset(), 0.2f, 1e-3f) << "the fade is over: Walk alone, at 0.5 s";

  // Twice the clip's ground speed plays it twice as fast; a crawl is held to minRate.
  for (auto [speed, rate] : {std::pair{3.0f, 2.0f}, {0.3f, 0.5f}}) {
    Walk(f, speed, 2);
    EXPECT_NEAR(f.PlaybackRate(), rate, 0.01f) << speed << " m/s";
  }
}

TEST_F(FigureAnimatorTest, ATimelinesPoseTrackShowsItsClipsOverTheAnimator) {
  FigureAnimator& f = Figure();
  GameObject& director = w.Create("Director");
  auto& t = director.AddComponent<Timeline>();
  PoseTrack track;
  track.target = &f;
  track.keys = {{0.5f, "Wave"}, {1.5f, "Idle"}};
  t.poses = {track};
  t.Play();
  w.Step(4);  // 0.15 s: before the first key the animator's state plays
  EXPECT_EQ(f.Playing(), "Idle");
  w.Step(10);  // 0.65 s
  EXPECT_EQ(f.Playing(), "Wave");
  EXPECT_NEAR(f.PlayingTime(), 0.15f, 1e-3f) << "the timeline's time, from the key";
  w.Step(20);
  EXPECT_EQ(f.Playing(), "Idle");
}

TEST_F(FigureAnimatorTest, TheHeadTurnsTowardThePointWithinItsLimitAndBack) {
  FigureAnimator& f = Figure(nullptr);
  f.clip = "Idle";
  f.head = "Arm";
  f.lookYaw = 60;
  w.Step();
  const int32_t node = renderer->pose.GetModel()->FindNode("Arm");
  auto facing = [&] {  // the arm's +Z in model space, as an angle about +Y
    const Mat4& m = renderer->pose.NodeMatrix(node);
    return std::atan2(m[8], m[10]) * kRadToDeg;
  };
  EXPECT_NEAR(facing(), 0, 1e-3f);
  for (auto [point, yaw] : {std::pair{Vec3{-1, 1, 5}, 0.0f}, {Vec3{-0.5f, 1, 0.5f}, 45.0f}, {Vec3{5, 1, 0}, 60.0f}}) {
    f.LookAt(point);
    w.Step(60);
    EXPECT_NEAR(facing(), yaw, 0.5f) << point.x << " " << point.z;
  }
  f.LookAhead();
  w.Step(60);
  EXPECT_NEAR(facing(), 0, 0.5f);
}

TEST_F(FigureAnimatorTest, AStateWithoutAClipIsAContentErrorNamingTheModelAndTheController) {
  const std::string missing = R"({"states": [{"name": "Idle"}, {"name": "Walk"}, {"name": "Jump"}], "transitions": []})";
  try {
    Figure(missing.c_str());
    FAIL() << "created";
  } catch (const ContentError& e) {
    const std::string what = e.what();
    for (const char* part : {SkinnedFigure::kPath, "'Jump'", "Animation/FigureController"})
      EXPECT_NE(what.find(part), std::string::npos) << what;
  }
  // A state a blend plays needs the blend's clips, not one of its own name.
  GameObject& o = w.Create("Blended");
  o.SetActive(false);  // created, and so checked, once switched on
  auto& r = o.AddComponent<MeshRenderer>();
  r.model = SkinnedFigure::kPath;
  auto& a = o.AddComponent<Animator>();
  a.SetController(ControllerFromJson(R"({"states": [{"name": "Idle"}, {"name": "Stride"}], "transitions": []})"));
  auto& f = o.AddComponent<FigureAnimator>();
  f.blends = {{"Stride", "Walk", "Wave", 1, 2}};
  EXPECT_NO_THROW(o.SetActive(true));
  f.blends[0].to = "Run";
  EXPECT_THROW(f.CheckClips(), ContentError);
}

TEST_F(FigureAnimatorTest, WithoutSamplingNothingIsPosed) {
  FigureAnimator::SetSampling(false);
  FigureAnimator& f = Figure();
  w.Step(5);
  EXPECT_EQ(renderer->pose.GetModel(), nullptr);
  EXPECT_TRUE(f.Playing().empty());
}

}  // namespace
}  // namespace wm::test
