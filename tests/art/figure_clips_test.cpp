// The figure models against what the game plays on them, read from the real files: every state
// of each figure's animation controller has its clips (the table says which: a state Mom walks in
// blends her walk into her run), the story's own clips are there, and the locomotion clips say
// how fast they travel.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/resources.hpp"
#include "platform/render/model_library.hpp"

namespace art_test {
namespace {

struct Figure {
  const char* model;
  const char* controller;  // empty: the figure is only seen in cutscenes
  std::map<std::string, std::vector<std::string>> states;  // controller state -> the clips it plays
  std::vector<std::string> story;                          // clips the cutscenes and the kill show
};

const std::vector<Figure> kFigures = {
    {"models/figures/Mom.glb", "Animation/BossController",
     {{"Idle", {"Idle", "TurnLeft", "TurnRight"}}, {"Walk", {"Walk", "Run"}}, {"Attack", {"Attack"}},
      {"LookAround", {"LookAround"}}, {"Howl", {"Howl"}}},
     {"Greet", "Seize", "Kill"}},
    {"models/figures/Lily.glb", "Animation/LittleGirlController", {{"Idle", {"Idle"}}, {"Walk", {"Walk", "Run"}}},
     {"Scared", "Taken", "Caged", "Hug"}},
    {"models/figures/Zombie.glb", "Animation/ZombieController",
     {{"Idle", {"Idle"}}, {"Walk", {"Walk"}}, {"Run", {"Run"}}, {"Attack", {"Attack"}}, {"LookAround", {"LookAround"}},
      {"Scream", {"Scream"}}, {"Stun", {"Stun"}}},
     {"Attack_1"}},
    {"models/figures/Player.glb", "", {}, {"Idle", "Walk", "Fall"}},
};

TEST(FigureClips, EveryControllerStateAndStoryBeatHasItsClipInTheFiguresModel) {
  wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
  wm::Resources::ClearCache();
  for (const Figure& f : kFigures) {
    SCOPED_TRACE(f.model);
    const auto model = wm::ModelLibrary::Get(f.model);
    EXPECT_TRUE(model->HasSkin());
    EXPECT_LE(model->skin.joints.size(), size_t(wm::kMaxJoints));
    for (const char* bone : {"Hips", "Spine", "Chest", "Neck", "Head"}) EXPECT_GE(model->FindNode(bone), 0) << bone;
    std::set<std::string> needed(f.story.begin(), f.story.end());
    if (*f.controller) {
      auto controller = wm::Resources::Load<wm::AnimatorController>(f.controller);
      ASSERT_TRUE(controller) << f.controller;
      std::set<std::string> states;
      for (const auto& s : controller->states) {
        states.insert(s.name);
        auto row = f.states.find(s.name);
        if (row == f.states.end()) {
          ADD_FAILURE() << f.controller << " state " << s.name << " is not in the table";
          continue;
        }
        needed.insert(row->second.begin(), row->second.end());
      }
      for (const auto& [state, clips] : f.states) EXPECT_TRUE(states.count(state)) << f.controller << " has no state " << state;
    }
    for (const std::string& name : needed) {
      const wm::ModelClip* clip = model->FindClip(name);
      if (!clip) {
        ADD_FAILURE() << "no clip " << name;
        continue;
      }
      EXPECT_GT(clip->duration, 0) << name;
      if (name == "Walk" || name == "Run") EXPECT_GT(clip->groundSpeed, 0) << name << " says no ground speed";
    }
  }
  wm::ModelLibrary::Clear();
}

}  // namespace
}  // namespace art_test
