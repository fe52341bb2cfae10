#pragma once
// CheatingManager: the tester's panel in the gameplay scene. Two tabs list the teleport
// places (the children of pointToTele) and the story processes of ProcessCheating; a third
// tab is empty. Rows are copies of the template child named "CheatingItem" under the list's
// content object; a tap on a row starts its jump (CheatingItem). Every teleport hides the
// panel. The panel is a scene object, switched on by the tester's key or the --tester flag;
// a player's screens never show it.
#include <memory>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"
#include "tester/cheating_type_enum.hpp"
#include "tester/process_cheating.hpp"

class CheatingItem;

class CheatingManager : public wm::Component {
  WM_COMPONENT(CheatingManager, wm::Component)
 public:
  static constexpr const char* kProcessAssetPath = "ScriptableObject/ProcessCheating";
  static constexpr const char* kRowTemplateName = "CheatingItem";
  static constexpr int kInitialItemCount = 50;

  static inline CheatingTypeEnum cheatingType = CheatingTypeEnum::TelePort;
  // The panel of the loaded gameplay scene, if any (what the tester's key opens).
  static inline wm::Ref<CheatingManager> Instance;

  // --- configuration ---
  wm::Ref<wm::Button> btnBack;
  wm::Ref<wm::GameObject> pointToTele;
  wm::Ref<wm::GameObject> scrollHightScore;  // the list's content object; holds the row template
  wm::Ref<wm::Button> tabLocations, tabProcesses, tabEmpty;  // the three tabs

  // --- state ---
  std::vector<wm::Ref<wm::GameObject>> listLocation;
  bool isInit = false;
  int32_t count = 0;
  std::shared_ptr<const ProcessCheating> processConfig;

  void ShowListLocationToTele(bool value);
  void ShowListProcessInGame(bool value);
  void CommingSun(bool value);
  // Shows or hides the panel's object.
  void Show(bool visible);
  // The rows shown now, in order.
  std::vector<CheatingItem*> Rows() const;

 protected:
  void OnCreated() override;
  // The buttons and toggles may go in the same sweep: let go of them first.
  void OnDestroyed() override { m_subs.Reset(); }
  void OnFirstFrame() override;

 private:
  void Refresh();
  // The row for index i, or null (outside the list, or no entry/place there).
  CheatingItem* MakeRow(int i);

  std::vector<wm::Ref<wm::GameObject>> m_rows;
  wm::Subscriptions m_subs;
};
