/*
 * Walks the three enrolment lists by index and afterwards removes the slots that Withdraw has set
 * to null. The lists hold raw pointers, so a component must withdraw before it is destroyed.
 */
#include "platform/anim/animation_system.hpp"

#include <algorithm>

#include "platform/anim/animator.hpp"
#include "platform/anim/timeline.hpp"
#include "platform/anim/video_player.hpp"

namespace wm {

void AnimationSystem::OnAdvance(const TimeState& time) {
  // Indices, and the sizes at the start: enrolment during the walk appends.
  for (size_t i = 0, n = m_timelines.size(); i < n; ++i)
    if (Timeline* t = m_timelines[i]) t->Advance(time);
  for (size_t i = 0, n = m_animators.size(); i < n; ++i)
    if (Animator* a = m_animators[i]) a->Advance(time.deltaTime);
  for (size_t i = 0, n = m_videos.size(); i < n; ++i)
    if (VideoPlayer* v = m_videos[i]) v->Advance(time);
  // Erasing during a walk would shift later entries down, and a component could miss its frame.
  if (m_dirty) Compact();
}

void AnimationSystem::Compact() {
  auto drop = [](auto& list) { list.erase(std::remove(list.begin(), list.end(), nullptr), list.end()); };
  drop(m_timelines);
  drop(m_animators);
  drop(m_videos);
  m_dirty = false;
}

size_t AnimationSystem::EnrolledCount() const {
  // Until the next Compact a withdrawn component leaves a null slot, which size() would count.
  auto live = [](const auto& list) { return std::count_if(list.begin(), list.end(), [](auto* p) { return p != nullptr; }); };
  return live(m_timelines) + live(m_animators) + live(m_videos);
}

}  // namespace wm
