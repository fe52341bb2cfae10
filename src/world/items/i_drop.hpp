#pragma once
// A carried thing that can be let go.
namespace wm {
class Transform;
}  // namespace wm

class IDrop {
 public:
  virtual ~IDrop() = default;
  // Lets the item go at `dropItemPoint`.
  virtual void Drop(wm::Transform* dropItemPoint) = 0;
};
