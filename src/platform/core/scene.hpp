#pragma once
// A scene: a named set of root objects. The world holds the loaded scenes and a
// persistent scene whose objects survive scene changes.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wm {

class GameObject;

class Scene {
 public:
  Scene(std::string name, bool persistent);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return m_name; }
  bool IsPersistent() const { return m_persistent; }
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return m_roots; }
  // An object by path from the roots, "Root/Child".
  GameObject* Find(std::string_view path) const;
  // The scene file's "settings" member (an empty object when none).
  const nlohmann::json& Settings() const { return *m_settings; }
  void SetSettings(const nlohmann::json& settings);
  // Where the scene came from, for error messages.
  const std::string& SourceFile() const { return m_sourceFile; }
  void SetSourceFile(std::string f) { m_sourceFile = std::move(f); }

 private:
  friend class World;
  friend class GameObject;
  std::string m_name;
  std::string m_sourceFile;
  bool m_persistent;
  std::unique_ptr<nlohmann::json> m_settings;
  std::vector<std::unique_ptr<GameObject>> m_roots;
};

}  // namespace wm
