#pragma once
// Something placed when a new game starts.
class ILoadMode {
 public:
  virtual ~ILoadMode() = default;
  virtual void LoadMode() = 0;
};
