/*
 * Looks a name up among the world's objects and throws an error that locates the field when
 * nothing matches.
 */
#include "world/scene_names.hpp"

#include "platform/core/content_error.hpp"

void RequireObjectNamed(const wm::Component& who, const char* field, const std::string& name) {
  if (name.empty()) return;
  bool found = false;
  who.GetWorld().ForEachObject(true, [&](wm::GameObject& o) {
    // Each visit overwrites the result, so the walk has to stop at the first match or a later
    // object would reset it.
    found = o.Name() == name;
    return !found;
  });
  if (found) return;
  const wm::GameObject& self = who.GetGameObject();
  const wm::Scene* scene = self.GetScene();
  const std::string file = scene && !scene->SourceFile().empty() ? scene->SourceFile() : "(scene)";
  throw wm::ContentError(file + ": object '" + self.Path() + "': " + who.GetType().name + "." + field + " names '" +
                         name + "', but no object of the scene is called so");
}
