#pragma once
// A broken scene, prefab or asset file. Unlike ordinary errors inside a
// component's step (logged, the game goes on), this one stops the program: a
// half-built scene must not run.
#include <stdexcept>
#include <string>

namespace wm {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace wm
