#pragma once
// Observer lists. Handlers run synchronously in subscription order; raising an
// empty list does nothing. The handler list is replaced as a whole on every
// change (copy on write), so subscribing or unsubscribing during a raise is
// safe: the raise in progress keeps walking the list it started with, and a
// handler removed during the raise is skipped if it has not run yet.
//
// Subscribe hands out a Connection that withdraws the handler when it goes. A
// connection only holds a weak reference to the list, so it may outlive the
// signal (a button destroyed before the component listening to it): it then
// does nothing. Components keep theirs in one Subscriptions member:
//   m_subs.Add(Clock::OnPause, [this] { Pause(); });
//   m_subs.Add(button->onClick, [this] { Perform(); });
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace wm {

using SubscriptionId = uint64_t;

namespace detail {
// The part of a signal a connection reaches, without knowing its arguments.
class SignalCore {
 public:
  virtual ~SignalCore() = default;
  virtual void Remove(SubscriptionId id) = 0;
  virtual bool Contains(SubscriptionId id) const = 0;
};
}  // namespace detail

// One subscription, withdrawn when the connection is destroyed, reassigned or
// disconnected. Move-only.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::SignalCore> core, SubscriptionId id) : m_core(std::move(core)), m_id(id) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& o) noexcept : m_core(std::move(o.m_core)), m_id(std::exchange(o.m_id, 0)) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      m_core = std::move(o.m_core);
      m_id = std::exchange(o.m_id, 0);
    }
    return *this;
  }
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto core = m_core.lock()) core->Remove(m_id);
    m_core.reset();
    m_id = 0;
  }
  // True while the handler is still on a live signal's list.
  bool Connected() const {
    auto core = m_core.lock();
    return core && core->Contains(m_id);
  }
  // Leaves the handler subscribed for the signal's whole life and returns its id
  // (Signal::Unsubscribe takes it). For handlers of the program itself, not of components.
  SubscriptionId Release() {
    m_core.reset();
    return std::exchange(m_id, 0);
  }

 private:
  std::weak_ptr<detail::SignalCore> m_core;
  SubscriptionId m_id = 0;
};

template <typename... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  // A signal belongs to one owner: its subscribers are not copied with it.
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  Connection Subscribe(Handler h) {
    if (!m_core) m_core = std::make_shared<Core>();
    SubscriptionId id = m_core->Add(std::move(h));
    return Connection(m_core, id);
  }

  void Unsubscribe(SubscriptionId id) {
    if (m_core) m_core->Remove(id);
  }

  void Raise(Args... args) const {
    if (!m_core) return;
    std::shared_ptr<const List> list = m_core->list;  // keeps this raise's list alive
    if (!list) return;
    for (const auto& e : *list)
      if (e->live) e->handler(args...);
  }

  size_t Count() const { return m_core && m_core->list ? m_core->list->size() : 0; }
  void Clear() {
    if (m_core) m_core->Clear();
  }

 private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
    bool live;
  };
  using List = std::vector<std::shared_ptr<Entry>>;

  struct Core final : detail::SignalCore {
    std::shared_ptr<List> list;
    SubscriptionId nextId = 0;

    SubscriptionId Add(Handler h) {
      auto next = std::make_shared<List>(list ? *list : List{});
      SubscriptionId id = ++nextId;
      next->push_back(std::make_shared<Entry>(Entry{id, std::move(h), true}));
      list = std::move(next);
      return id;
    }
    void Remove(SubscriptionId id) override {
      if (!list) return;
      auto next = std::make_shared<List>();
      next->reserve(list->size());
      for (const auto& e : *list) {
        if (e->id == id)
          e->live = false;
        else
          next->push_back(e);
      }
      list = std::move(next);
    }
    bool Contains(SubscriptionId id) const override {
      if (!list) return false;
      for (const auto& e : *list)
        if (e->id == id) return true;
      return false;
    }
    void Clear() {
      if (list)
        for (auto& e : *list) e->live = false;
      list.reset();
    }
  };

  std::shared_ptr<Core> m_core;  // made on the first Subscribe: most signals never get one
};

// Owns connections and withdraws them all when reset or destroyed: a component
// keeps one and so unsubscribes exactly the handlers it added, whichever of it
// and the signals' owners goes first.
class Subscriptions {
 public:
  Subscriptions() = default;
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;
  ~Subscriptions() { Reset(); }

  template <typename... Args, typename F>
  void Add(Signal<Args...>& signal, F&& handler) {
    m_connections.push_back(signal.Subscribe(std::forward<F>(handler)));
  }
  void Add(Connection connection) { m_connections.push_back(std::move(connection)); }

  // Withdraws in reverse order of subscription.
  void Reset() {
    while (!m_connections.empty()) m_connections.pop_back();
  }
  bool Empty() const { return m_connections.empty(); }

 private:
  std::vector<Connection> m_connections;
};

}  // namespace wm
