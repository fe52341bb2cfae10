#pragma once
// Draws the picture of every playing video full screen, behind the user
// interface (so subtitles and skip buttons stay on top), keeping its aspect.
// Pictures are image files under the asset folder, uploaded once as textures.
#include <cstdint>
#include <map>
#include <string>

namespace wm {

class World;

class VideoScreen {
 public:
  ~VideoScreen();
  // Inside an ImGui frame, with the GL context current.
  void Draw(World& world, float width, float height);

 private:
  struct Texture {
    uint32_t id = 0;
    int width = 0, height = 0;
  };
  const Texture* Load(const std::string& image);
  std::map<std::string, Texture> m_textures;  // a failed load is kept as id 0
};

}  // namespace wm
