#pragma once
// A screen component's handlers on its widgets' signals (a button's click, a
// toggle's or slider's change), withdrawn when the holder goes.
//   m_widgets.Add(btnClose.Get(), &wm::Button::onClick, [this] { OnClose(); });
#include <utility>

#include "platform/core/signal.hpp"

class WidgetBindings {
 public:
  template <typename W, typename... Args, typename F>
  void Add(W* widget, wm::Signal<Args...> W::*signal, F&& handler) {
    if (widget) m_subs.Add(widget->*signal, std::forward<F>(handler));
  }
  void Reset() { m_subs.Reset(); }

 private:
  wm::Subscriptions m_subs;
};
