#pragma once
// LoadScene: every change of scene goes through it. It shows the loading screen
// with a progress bar and a percentage while the engine loads the next scene in
// the background, and lives for the whole run (persistent singleton).
#include <string>

#include "core/singleton_persistent.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"

class LoadScene : public SingletonPersistent<LoadScene> {
  WM_COMPONENT(LoadScene, SingletonPersistent<LoadScene>)
 public:
  wm::Ref<wm::GameObject> loadingObject;  // the loading screen
  wm::Ref<wm::Slider> loadingSlider;      // 0..1
  wm::Ref<wm::Label> loadingTxt;          // percentage
  wm::Ref<wm::Label> TxtTip;

  // Loads `sceneName` behind the loading screen, replacing the loaded scenes.
  // Does nothing without a name or without the screen, bar and label.
  void Load(const std::string& sceneName);
  // Tip label = the term "HeadPhone"; called once the language is known.
  void ResetText();

 private:
  wm::Routine LoadSceneRoutine(std::string sceneName, wm::Ref<wm::GameObject> stoppedManager);
};
