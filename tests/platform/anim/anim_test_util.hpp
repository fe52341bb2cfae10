#pragma once
// Helpers for animation tests: controllers written inline as JSON.
#include <memory>
#include <string>

#include "platform/anim/animator_controller.hpp"
#include "platform/io/field_json.hpp"
#include "platform/io/json.hpp"

namespace wm::test {

// Reads a controller the way the resource loader does, without a file.
inline Asset<AnimatorController> ControllerFromJson(const std::string& text, const std::string& path = "Test") {
  auto controller = std::make_shared<AnimatorController>();
  FieldReader{path, "", nullptr}.ReadRecord(AnimatorController::StaticType(), controller.get(), Json::parse(text), "type");
  return Asset<AnimatorController>(controller, path);
}

}  // namespace wm::test
