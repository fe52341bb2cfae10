/*
 * Holds a scene's settings and looks up objects by slash-separated path, matching the first name
 * against the roots.
 */
#include "platform/core/scene.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.hpp"

namespace wm {

Scene::Scene(std::string name, bool persistent)
    : m_name(std::move(name)), m_persistent(persistent), m_settings(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

Scene::~Scene() = default;

void Scene::SetSettings(const nlohmann::json& settings) { *m_settings = settings; }

GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& r : m_roots) {
    if (r->Name() != head) continue;
    if (slash == std::string_view::npos) return r.get();
    // Roots may share a name, so a miss below one goes on to the next. For "A/B/C" the root must
    // be "A" and its Find gets "B/C".
    if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace wm
