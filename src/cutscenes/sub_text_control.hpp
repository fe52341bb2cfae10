#pragma once
// SubTextControl: shows a subtitle track's lines one after the other in the label
// on `textSub`, translating each term when its line appears. The track starts on
// the first frame, once; switching the object off ends it where it stands (the
// label keeps its text); SkipCutscene ends it and empties the label.
#include "cutscenes/sub_data.hpp"
#include "platform/core/engine.hpp"

namespace wm {
class Label;
class Image;
}

class SubTextControl : public wm::Component {
  WM_COMPONENT(SubTextControl, wm::Component)
 public:
  wm::Asset<SubData> mySub;
  wm::Ref<wm::GameObject> textSub;  // carries the label

  wm::Ref<wm::Label> label;    // found on textSub when created
  wm::Ref<wm::Image> band;     // the band behind the text (on textSub), at the player's opacity while a line shows
  wm::RoutineId displayer = 0;  // the running track; 0 when none was started

  void SkipCutscene();
  void ResetLabel();

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;

 private:
  wm::Routine Track();
  bool m_trackEnded = false;
};
