#include "cutscenes/skip_cut_scene_button.hpp"

#include "cutscenes/ban_cau_co_cut_scene.hpp"
#include "cutscenes/lost_daughter_cut_scene.hpp"
#include "cutscenes/meet_mom_cut_scene.hpp"
#include "platform/ui/widgets.hpp"

WM_REGISTER_COMPONENT(SkipCutSceneButton) { r.Field("target", &SkipCutSceneButton::target); }

void SkipCutSceneButton::OnCreated() {
  if (auto* button = GetGameObject().GetComponent<wm::Button>()) m_subs.Add(button->onClick, [this] { Skip(); });
}

void SkipCutSceneButton::Skip() {
  wm::GameObject* o = target.Get();
  if (!o) return;
  if (auto* meet = o->GetComponent<MeetMomCutScene>()) meet->SkipCutScene();
  else if (auto* lost = o->GetComponent<LostDaughterCutScene>()) lost->SkipCutScene();
  else if (auto* spirits = o->GetComponent<BanCauCoCutScene>()) spirits->SkipCutScene();
  else wm::Log::Warn("SkipCutSceneButton on '{}': '{}' holds no cutscene that can be skipped", GetGameObject().Path(), o->Path());
}
