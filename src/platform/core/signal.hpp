#pragma once
// Observer lists. Handlers run synchronously in subscription order; raising an
// empty list does nothing. The handler list is replaced as a whole on every
// change (copy on write), so subscribing or unsubscribing during a raise is
// safe: the raise in progress keeps walking the list it started with, and a
// handler removed during the raise is skipped if it has not run yet.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace wm {

using SubscriptionId = uint64_t;

template <typename... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  SubscriptionId Subscribe(Handler h) {
    auto next = std::make_shared<List>(m_list ? *m_list : List{});
    SubscriptionId id = ++m_nextId;
    next->push_back(std::make_shared<Entry>(Entry{id, std::move(h), true}));
    m_list = std::move(next);
    return id;
  }

  void Unsubscribe(SubscriptionId id) {
    if (!m_list) return;
    auto next = std::make_shared<List>();
    next->reserve(m_list->size());
    for (const auto& e : *m_list) {
      if (e->id == id)
        e->live = false;
      else
        next->push_back(e);
    }
    m_list = std::move(next);
  }

  void Raise(Args... args) const {
    std::shared_ptr<const List> list = m_list;  // keeps this raise's list alive
    if (!list) return;
    for (const auto& e : *list)
      if (e->live) e->handler(args...);
  }

  size_t Count() const { return m_list ? m_list->size() : 0; }
  void Clear() {
    if (m_list)
      for (auto& e : *m_list) e->live = false;
    m_list.reset();
  }

 private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
    bool live;
  };
  using List = std::vector<std::shared_ptr<Entry>>;
  std::shared_ptr<List> m_list;
  SubscriptionId m_nextId = 0;
};

// Owns subscriptions and withdraws them all when reset or destroyed: a component
// keeps one and so unsubscribes exactly the handlers it added.
class Subscriptions {
 public:
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;
  ~Subscriptions() { Reset(); }

  template <typename... Args, typename F>
  void Add(Signal<Args...>& signal, F&& handler) {
    SubscriptionId id = signal.Subscribe(std::forward<F>(handler));
    m_undo.push_back([&signal, id] { signal.Unsubscribe(id); });
  }
  void Reset() {
    for (auto& undo : m_undo) undo();
    m_undo.clear();
  }
  bool Empty() const { return m_undo.empty(); }

 private:
  std::vector<std::function<void()>> m_undo;
};

}  // namespace wm
