#pragma once
// A plain process-wide service created on its first use and kept until the
// process ends (the store, the term lookup, the game-services facade):
//
//   class JsonManager : public LazySingleton<JsonManager> {
//     friend class LazySingleton<JsonManager>;
//     JsonManager() = default;          // only the holder constructs it
//    public: ...
//   };
//   JsonManager::Instance().Add(...);
//
// The nested holder's function-local static is constructed once, on the first
// call, and the language makes that safe against racing first calls.
template <typename T>
class LazySingleton {
 public:
  static T& Instance() { return Nested::Instance(); }

  LazySingleton(const LazySingleton&) = delete;
  LazySingleton& operator=(const LazySingleton&) = delete;

 protected:
  LazySingleton() = default;
  ~LazySingleton() = default;

 private:
  struct Nested {
    static T& Instance() {
      static T instance;
      return instance;
    }
  };
};
