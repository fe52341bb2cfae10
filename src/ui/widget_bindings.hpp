#pragma once
// A screen component's handlers on its widgets' signals (a button's click, a
// toggle's or slider's change). Withdrawn when the holder goes, and only from
// widgets that still exist: a popup and its buttons are destroyed together.
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/ref.hpp"
#include "platform/core/signal.hpp"

class WidgetBindings {
 public:
  WidgetBindings() = default;
  WidgetBindings(const WidgetBindings&) = delete;
  WidgetBindings& operator=(const WidgetBindings&) = delete;
  ~WidgetBindings() { Reset(); }

  // bindings.Add(btnClose.Get(), &wm::Button::onClick, [this] { OnClose(); });
  template <typename W, typename... Args, typename F>
  void Add(W* widget, wm::Signal<Args...> W::*signal, F&& handler) {
    if (!widget) return;
    wm::SubscriptionId id = (widget->*signal).Subscribe(std::forward<F>(handler));
    wm::Ref<W> ref(widget);
    m_undo.push_back([ref, signal, id] {
      if (W* w = ref.Get()) (w->*signal).Unsubscribe(id);
    });
  }
  void Reset() {
    for (auto& undo : m_undo) undo();
    m_undo.clear();
  }

 private:
  std::vector<std::function<void()>> m_undo;
};
