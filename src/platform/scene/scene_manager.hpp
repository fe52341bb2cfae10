#pragma once
// Loads scene files from assets/scenes/<name>.json. An asynchronous load reads
// and parses the file off the main thread (progress up to 0.9), then activates
// at the end of a frame: the loaded scenes are destroyed, the new one is built,
// created and enabled, and the world's scene-loaded notification is raised
// before its objects' first frame. Objects marked persistent survive.
#include <atomic>
#include <memory>
#include <string>

#include "platform/core/engine_system.hpp"
#include "platform/core/job_queue.hpp"
#include "platform/core/world.hpp"

namespace wm {

struct SceneLoad {
  std::string sceneName;
  std::atomic<float> progress{0};
  std::atomic<bool> parsed{false};
  bool isDone = false;  // set on the main thread once the scene is active
  std::string error;    // the file could not be read or parsed
};

class SceneManager : public EngineSystem {
 public:
  explicit SceneManager(World& world) : m_world(world), m_reader("Scene loading") {}

  // Null (and an error logged) when no such scene file exists; ContentError for a name that is a path.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  // Replaces the loaded scenes at once (start-up, tests). Throws ContentError.
  void LoadScene(const std::string& name);
  // Builds a scene document into a new scene and activates it (tests, tools).
  Scene& LoadSceneFromJson(const std::string& name, const std::string& text, const std::string& file);
  std::string ActiveSceneName() const;
  bool Loading() const { return m_current != nullptr; }
  // Repeatable runs (tests, --fixed-dt): a frame waits for the reader instead of
  // polling it, so a load always takes the same number of frames.
  void SetDeterministic(bool on) { m_deterministic = on; }

  // The file of a scene; ContentError when the name is not a plain name (a path, "..").
  static std::string ScenePath(const std::string& name);
  // Empty when `name` can name a scene file; otherwise why not.
  static std::string CheckSceneName(const std::string& name);

  void OnAdvance(const TimeState&) override;

 private:
  void Activate(const std::string& name, const std::string& file, const void* parsedDoc);

  World& m_world;
  std::shared_ptr<SceneLoad> m_current;
  std::shared_ptr<void> m_parsed;  // the parsed document, handed over by the reader
  JobLane m_reader;  // reads and parses the file being loaded
  bool m_deterministic = false;
  bool m_parseSeen = false;
  float m_loggedProgress = -1;  // activation comes in the frame after the parse is seen
};

}  // namespace wm
