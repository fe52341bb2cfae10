/*
 * Shows the current picture of each enabled video player, centred on black behind the ImGui
 * windows. Draw asks a player for its image path, and Load turns that into a GL texture once and
 * afterwards answers from m_textures, which keeps it until destruction. Loading and destruction
 * both call GL, so its context has to be current for them.
 */
#include "platform/app/video_screen.hpp"

#include <imgui.h>
#include <stb_image.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <algorithm>

#include "platform/anim/video_player.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"
#include "platform/io/data_folder.hpp"

namespace wm {

VideoScreen::~VideoScreen() {
  for (auto& [path, t] : m_textures)
    if (t.id) glDeleteTextures(1, &t.id);
}

const VideoScreen::Texture* VideoScreen::Load(const std::string& image) {
  // The entry stays even when reading fails, with id 0, so a bad picture is read and logged once
  // rather than in every frame.
  auto [it, added] = m_textures.try_emplace(image);
  Texture& t = it->second;
  if (added) {
    const std::string file = AssetFolder::Path() + "/" + image;
    int channels = 0;
    // The 4 forces four channels whatever the file holds, matching GL_RGBA in the upload below.
    unsigned char* pixels = stbi_load(file.c_str(), &t.width, &t.height, &channels, 4);
    if (!pixels) {
      Log::Error("Video picture {} cannot be read: {}", file, stbi_failure_reason());
      return nullptr;
    }
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
  }
  return t.id ? &t : nullptr;
}

void VideoScreen::Draw(World& world, float width, float height) {
  for (VideoPlayer* video : world.FindObjectsOfType<VideoPlayer>()) {
    if (!video->IsActiveAndEnabled()) continue;
    const std::string& image = video->CurrentImage();
    if (image.empty()) continue;
    const Texture* t = Load(image);
    if (!t) continue;
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    draw->AddRectFilled({0, 0}, {width, height}, IM_COL32(0, 0, 0, 255));
    // The smaller ratio fits the whole picture: 640x480 in a 1280x720 window takes 1.5, not 2, and
    // becomes 960x720 with 160 black pixels on either side.
    float scale = std::min(width / t->width, height / t->height);
    float w = t->width * scale, h = t->height * scale;
    ImVec2 a{(width - w) * 0.5f, (height - h) * 0.5f};
    draw->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t->id)), a, {a.x + w, a.y + h});
  }
}

}  // namespace wm
