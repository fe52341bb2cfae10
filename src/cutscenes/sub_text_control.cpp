/*
 * Runs a subtitle track as one coroutine, started on the first frame with the label and band
 * looked up at creation. Either may be missing: its writes are skipped and the timing stays the
 * same.
 */
#include "cutscenes/sub_text_control.hpp"

#include "platform/ui/widgets.hpp"
#include "ui/comfort_settings.hpp"
#include "ui/language_manager.hpp"

WM_REGISTER_COMPONENT(SubTextControl) {
  r.Field("mySub", &SubTextControl::mySub).Field("textSub", &SubTextControl::textSub);
}

void SubTextControl::OnCreated() {
  wm::GameObject* carrier = textSub.Get();
  label = carrier ? carrier->GetComponent<wm::Label>() : nullptr;
  if (!label.Get()) wm::Log::Error("SubTextControl on '{}': textSub carries no label", GetGameObject().Path());
  // The player's subtitle size, and the band behind the text (the carrier's image, if any).
  if (wm::Label* l = label.Get()) l->fontSize = ComfortSettings::SubtitleFontSize();
  band = carrier ? carrier->GetComponent<wm::Image>() : nullptr;
  ResetLabel();
}

void SubTextControl::OnFirstFrame() {
  wm::RoutineId id = StartRoutine(Track());
  // Track() sets displayer to 0 at its end, so storing the id of a finished run would bring back a
  // stale one.
  if (!m_trackEnded) displayer = id;  // an empty track ends inside StartRoutine
}

void SubTextControl::SkipCutscene() {
  ResetLabel();
  // A stopped track never reaches its own ResetLabel, hence the blanking above.
  if (displayer) StopRoutine(displayer);
  displayer = 0;
}

void SubTextControl::ResetLabel() {
  if (wm::Label* l = label.Get()) l->text.clear();
  if (wm::Image* b = band.Get()) b->color.a = 0;
}

wm::Routine SubTextControl::Track() {
  const SubData* data = mySub.Get();
  const size_t count = data ? data->subs.size() : 0;
  for (size_t i = 0; i < count; ++i) {
    const Sub line = data->subs[i];
    // Waits of 2 and 1 s with durations of 3 and 4 s show the lines at 2 to 5 s and 6 to 10 s.
    if (line.startAfterTime > 0) co_await wm::Seconds{line.startAfterTime};
    if (wm::Label* l = label.Get()) l->text = LanguageManager::Instance().GetResourceByKey(line.textSub);
    if (wm::Image* b = band.Get()) b->color.a = ComfortSettings::SubtitleBackground();
    co_await wm::Seconds{line.duration};
    ResetLabel();
  }
  displayer = 0;
  m_trackEnded = true;
}
