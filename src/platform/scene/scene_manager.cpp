/*
 * Finds a scene's file by name, reads and parses it, and swaps the world over to the result.
 * LoadScene does this in one call, while LoadSceneAsync leaves reading to the m_reader lane and
 * OnAdvance watches the load frame by frame, then hands the swap to the world as a pending
 * activation. Each route ends in Activate. m_current and m_parsed hold one load at a time.
 */
#include "platform/scene/scene_manager.hpp"

#include "platform/core/content_error.hpp"
#include "platform/core/log.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/io/file_io.hpp"
#include "platform/io/json.hpp"
#include "platform/io/json_checked.hpp"
#include "platform/scene/scene_builder.hpp"

namespace wm {

std::string SceneManager::CheckSceneName(const std::string& name) {
  if (name.find('/') != std::string::npos) return "a scene name holds no '/'";
  return CheckContentPath(name);
}

std::string SceneManager::ScenePath(const std::string& name) {
  if (std::string why = CheckSceneName(name); !why.empty()) throw ContentError("scene name '" + name + "': " + why);
  return AssetFolder::Path() + "/scenes/" + name + ".json";
}

std::string SceneManager::ActiveSceneName() const {
  Scene* s = m_world.ActiveScene();
  return s ? s->Name() : "";
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  std::string file = ScenePath(name);
  if (!FileExists(file)) {
    Log::Error("Scene '{}' cannot be loaded: {} does not exist", name, file);
    return nullptr;
  }
  // An earlier job has to finish before the shared state is reset. A load still held in m_current
  // is replaced by the new one.
  m_reader.WaitIdle();
  m_parseSeen = false;
  m_loggedProgress = -1;
  auto load = std::make_shared<SceneLoad>();
  load->sceneName = name;
  Log::Info("Loading scene '{}'", name);
  m_current = load;
  auto parsed = std::make_shared<Json>();
  m_parsed = parsed;
  m_reader.Post([load, parsed, file]() -> JobQueue::Continuation {
    load->progress = 0.1f;
    std::optional<std::string> text;
    try {
      text = ReadAssetText(file);
    } catch (const ContentError& e) {
      // Kept as text because this runs on the reader lane; OnAdvance throws it again on its own
      // thread.
      load->error = e.what();
    }
    load->progress = 0.4f;
    if (text)
      if (std::string err; !ParseJson(*text, *parsed, err)) load->error = file + ": " + err;
    load->progress = 0.9f;
    // Stored last: the atomic flag publishes the error text and the document, which OnAdvance
    // touches only after seeing it set.
    load->parsed = true;
    return nullptr;
  });
  return load;
}

void SceneManager::OnAdvance(const TimeState&) {
  if (!m_current) return;
  if (m_deterministic) m_reader.WaitIdle();
  if (float p = m_current->progress.load(); p != m_loggedProgress) {
    m_loggedProgress = p;
    Log::Info("Loading scene '{}': {:.0f}%", m_current->sceneName, p * 100);
  }
  if (!m_current->parsed) return;
  if (!m_parseSeen) {  // the loading screen gets one frame at 0.9
    m_parseSeen = true;
    return;
  }
  m_parseSeen = false;
  m_reader.WaitIdle();
  // The members are cleared before a stored error is thrown, so a failed load does not leave
  // Loading() true or come up again next frame. The local pointers keep the document alive until
  // the activation has run.
  auto load = m_current;
  auto parsed = std::static_pointer_cast<Json>(m_parsed);
  m_current = nullptr;
  m_parsed = nullptr;
  if (!load->error.empty()) throw ContentError(load->error);
  // Activation happens at the end of this frame.
  m_world.SetPendingActivation([this, load, parsed] {
    Activate(load->sceneName, ScenePath(load->sceneName), parsed.get());
    load->isDone = true;
  });
}

void SceneManager::LoadScene(const std::string& name) {
  std::string file = ScenePath(name);
  auto text = ReadAssetText(file);
  Json doc;
  std::string err;
  if (!ParseJson(*text, doc, err)) throw ContentError(file + ": " + err);
  Activate(name, file, &doc);
}

Scene& SceneManager::LoadSceneFromJson(const std::string& name, const std::string& text, const std::string& file) {
  Json doc;
  std::string err;
  if (!ParseJson(text, doc, err)) throw ContentError(file + ": " + err);
  Activate(name, file, &doc);
  return *m_world.ActiveScene();
}

void SceneManager::Activate(const std::string& name, const std::string& file, const void* parsedDoc) {
  const Json& doc = *static_cast<const Json*>(parsedDoc);
  // Read before anything is unloaded: a document that is no object, or has a bad name, throws
  // while the old scenes still stand. Errors found later, during the build, come after the old
  // scenes are gone.
  const std::string sceneName = SceneBuilder::SceneName(doc, file, name);
  m_world.UnloadScenes();
  Scene& scene = m_world.CreateScene(sceneName);
  scene.SetSourceFile(file);
  SceneBuilder builder(m_world, file);
  try {
    builder.BuildScene(doc, scene);
    builder.ResolveReferences();
  } catch (const ContentError&) {
    m_world.UnloadScenes();  // never run a half-built scene
    throw;
  }
  m_world.Activate(builder.Roots());
  Log::Info("Scene '{}' is active ({} objects built)", scene.Name(), builder.ObjectCount());
  m_world.NotifySceneActivated(scene);
}

}  // namespace wm
