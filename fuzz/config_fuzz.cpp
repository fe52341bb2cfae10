// Configuration assets: the text read into every registered record type, as the resource loader
// reads an asset of that type, and an animation controller compiled as the animator does.
// Anything but a clean read or a ContentError is a fault.
#include <memory>

#include "fuzz_common.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/anim/animator_graph.hpp"
#include "platform/core/content_error.hpp"
#include "platform/core/reflect.hpp"
#include "platform/io/field_json.hpp"
#include "platform/io/json_checked.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  wm::fuzz::QuietEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  wm::Json doc;
  try {
    doc = wm::ParseContent(wm::fuzz::Text(data, size), "fuzz.json");
  } catch (const wm::ContentError&) {
    return 0;
  }
  const wm::FieldReader reader{"fuzz.json", "", nullptr};
  for (const auto& [name, type] : wm::TypeRegistry::Get().All()) {
    if (type->isComponent || !type->makeShared) continue;
    std::shared_ptr<void> made = type->makeShared();
    try {
      reader.ReadRecord(*type, made.get(), doc, "type");
      if (type == &wm::AnimatorController::StaticType())
        wm::AnimatorGraph::Compile(*static_cast<const wm::AnimatorController*>(made.get()), "fuzz");
    } catch (const wm::ContentError&) {
    }
  }
  return 0;
}
