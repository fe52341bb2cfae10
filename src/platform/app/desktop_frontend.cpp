#include "platform/app/desktop_frontend.hpp"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <stb_image_write.h>

#include <algorithm>
#include <deque>
#include <cstdlib>
#include <filesystem>

#include "platform/app/font_atlas.hpp"
#include "platform/app/game_pad.hpp"
#include "platform/app/pointer_capture.hpp"
#include "platform/app/gl_scene_renderer.hpp"
#include "platform/app/input.hpp"
#include "platform/app/input_journal.hpp"
#include "platform/app/scripted_input.hpp"
#include "platform/app/ui_painter.hpp"
#include "platform/app/video_screen.hpp"
#include "platform/core/content_error.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/world.hpp"
#include "platform/io/preferences.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/model_library.hpp"
#include "platform/services/term_table.hpp"
#include "platform/ui/display_mode.hpp"
#include "platform/ui/screen.hpp"
#include "platform/ui/url_opener.hpp"
#include "platform/ui/widgets.hpp"

namespace wm {
namespace {

// SDL's key names ("Left Ctrl", "Up", "Return") to our keys, through the one key table.
Key ToKey(SDL_Scancode code) { return KeyFromWindowName(SDL_GetScancodeName(code)); }

// A captured pointer's motion in window pixels to look-field units (reference pixels of a
// drag): a mouse moves many more pixels than a finger drags for the same turn.
constexpr float kMouseLookScale = 0.25f;

}  // namespace

struct DesktopFrontend::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlSceneRenderer> scene;
  UiPainter ui;
  std::unique_ptr<VideoScreen> video = std::make_unique<VideoScreen>();  // textures go before the context
  bool pointerCaptured = false;
  bool focused = true;         // the window has the keyboard (until told otherwise)
  GamePad pad;                 // the game controller in use, hot-plugged
  std::deque<Vec2> clicks;     // scripted clicks, reference pixels
  int pendingRelease = 0;
  ImVec2 scriptedPos;          // held through the release frame
  std::string screenshot;      // written after the next drawn frame
  UiKeys keys;                 // steering keys pressed since the last drawn frame
  Connection sceneLoaded;      // reads the new scene's models

  ~Impl() {
    scene.reset();
    video.reset();
    pad.Close();
    DisplayMode::SetWindowOpen(false);
    if (context) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

DesktopFrontend::DesktopFrontend(World& world) : m_world(world) {}

// A display face for the title, after the term table's fonts (Fonts[1]); the
// body font stays the first.
void DesktopFrontend::LoadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  const char* serif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
  std::error_code ec;
  // With no font loaded yet the serif would become Fonts[0] and so the body font, so it is skipped
  // then, as it is when the file is missing.
  if (io.Fonts->Fonts.Size == 0 || !std::filesystem::exists(serif, ec)) return;
  io.Fonts->AddFontFromFileTTF(serif, 72);
}
// Defined here because Impl is a complete type only in this file.
DesktopFrontend::~DesktopFrontend() = default;

bool DesktopFrontend::Open(const DesktopOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  auto impl = std::make_unique<Impl>();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // outlines
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The size and mode the player left the window in.
  int width = std::clamp(Preferences::GetInt("window.width", options.width), 320, 7680);
  int height = std::clamp(Preferences::GetInt("window.height", options.height), 180, 4320);
  DisplayMode::SetFullscreen(Preferences::GetInt("window.fullscreen", 0) != 0);
  DisplayMode::TakeChange();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (DisplayMode::Fullscreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!impl->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  std::string glyphs;  // a broken table is reported when the game first reads it
  try { glyphs = m_world.GetSystem<TermTable>().AllText(); } catch (const ContentError&) {}
  FontAtlas::Load(glyphs);
  LoadFonts();
  ImGui_ImplSDL2_InitForOpenGL(impl->window, impl->context);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  impl->scene = std::make_unique<GlSceneRenderer>();
  // Debug: WM_FALLBACK_BOXES=1 shows the level colliders nobody has dressed as grey boxes.
  if (const char* boxes = std::getenv("WM_FALLBACK_BOXES"); boxes && std::string(boxes) == "1")
    impl->scene->SetFallbackBoxes(true);
  // Every model a scene names is read when it loads, inactive objects' too: a broken file stops
  // the game there, naming it, as a broken scene does, and no texture is decoded at first sight.
  impl->sceneLoaded = m_world.OnSceneLoaded.Subscribe([this](Scene&) {
    m_world.ForEachComponent(true, [](Component& c) {
      if (&c.GetType() == &MeshRenderer::StaticType())
        if (const std::string& model = static_cast<MeshRenderer&>(c).model; !model.empty()) ModelLibrary::Get(model);
      return true;
    });
  });
  int openWidth = 0, openHeight = 0;  // the saved size or the system's, not the default asked for
  SDL_GetWindowSize(impl->window, &openWidth, &openHeight);
  Log::Info("Window open ({}x{}, {})", openWidth, openHeight,
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  m_impl = std::move(impl);
  UrlOpener::SetLogOnly(false);
  DisplayMode::SetWindowOpen(true);
  m_impl->pad.Open(m_world);
  // Testers and scripts: "<t> screenshot shot.png" saves the next frame; "<t> tap x y" taps the screen.
  auto& script = m_world.GetSystem<ScriptedInput>();
  script.AddWindowCommand("screenshot", [this](const std::vector<std::string>& a) {
    if (a.size() != 1) return false;
    m_impl->screenshot = a[0];
    return true;
  });
  // "<t> press Tab|ShiftTab|Up|Down|Left|Right|Enter|Escape" steers the screens as those keys do.
  script.AddWindowCommand("press", [this](const std::vector<std::string>& a) {
    if (a.size() != 1) return false;
    QueueKey(a[0]);
    return true;
  });
  script.AddWindowCommand("tap", [this](const std::vector<std::string>& a) {
    if (a.size() != 2) return false;
    QueueClick({std::stof(a[0]), std::stof(a[1])});
    return true;
  });
  return true;
}

bool DesktopFrontend::SaveScreenshot(const std::string& path) const {
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!ReadPixels(rgba, w, h)) return false;
  // OpenGL returns the bottom row first and a PNG starts with the top one, so the rows are flipped
  // on writing.
  stbi_flip_vertically_on_write(1);
  bool ok = stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
  if (ok) Log::Info("Screenshot saved to {}", path);
  else Log::Error("Cannot write the screenshot {}", path);
  return ok;
}

void DesktopFrontend::QueueKey(const std::string& name) {
  if (!m_impl) return;
  // The flags gather until the next OnDraw() hands them over, so the same key queued twice before
  // a draw counts once.
  UiKeys& k = m_impl->keys;
  if (name == "Tab") k.next = true;
  else if (name == "ShiftTab") k.previous = true;
  else if (name == "Up") k.up = true;
  else if (name == "Down") k.down = true;
  else if (name == "Left") k.left = true;
  else if (name == "Right") k.right = true;
  else if (name == "Enter") k.enter = true;
  else if (name == "Escape") k.escape = true;
}

// Keys that steer the screens; F11 and Alt+Enter switch full screen.
void DesktopFrontend::SteeringKey(int sym, bool shift, bool alt, bool navigate) {
  UiKeys& k = m_impl->keys;
  // Returns at once so that Alt+Enter does not also press Enter on the current screen.
  if (sym == SDLK_F11 || (alt && sym == SDLK_RETURN)) {
    DisplayMode::SetFullscreen(!DisplayMode::Fullscreen());
    return;
  }
  // Handled before the navigate test, so Escape works while a text field has the keyboard, unlike
  // the keys below.
  if (sym == SDLK_ESCAPE) k.escape = true;
  if (!navigate) return;  // typing into a text field
  if (sym == SDLK_TAB) (shift ? k.previous : k.next) = true;
  if (sym == SDLK_UP) k.up = true;
  if (sym == SDLK_DOWN) k.down = true;
  if (sym == SDLK_LEFT) k.left = true;
  if (sym == SDLK_RIGHT) k.right = true;
  if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) k.enter = true;
}

void DesktopFrontend::QueueClick(Vec2 referencePoint) {
  // The point counts from the bottom left of a 1280 by 720 canvas; OnDraw() scales it to the
  // window.
  if (m_impl) m_impl->clicks.push_back(referencePoint);
}

// Window events, then the keyboard, mouse, touches and game controller. In play the
// pointer is captured and its motion turns the view; otherwise dragging with the right
// button (or anywhere outside a button) moves the look field, as a finger does.
void DesktopFrontend::OnInput() {
  if (!m_impl) return;
  ImGuiIO& io = ImGui::GetIO();
  int w, h;
  SDL_GetWindowSize(m_impl->window, &w, &h);
  InputJournal& input = m_world.GetSystem<InputJournal>();  // every input of the run goes through it
  const bool navigating = UiPainter::KeyboardNavigates(m_world);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (m_impl->pad.Event(e, input, navigating, m_impl->keys)) continue;
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (e.type == SDL_FINGERDOWN) input.NoteTouch();
    if (e.type == SDL_QUIT) input.WindowClosed();
    if (e.type == SDL_KEYDOWN) SteeringKey(e.key.keysym.sym, (e.key.keysym.mod & KMOD_SHIFT) != 0, (e.key.keysym.mod & KMOD_ALT) != 0, !io.WantTextInput);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !DisplayMode::Fullscreen()) {
      Preferences::SetInt("window.width", e.window.data1);
      Preferences::SetInt("window.height", e.window.data2);
    }
    if ((e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_KEYUP) {
      if (Key k = ToKey(e.key.keysym.scancode); k != Key::None)
        e.type == SDL_KEYDOWN ? input.PressKey(k) : input.ReleaseKey(k);
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      input.ReleaseAllKeys();
      m_impl->focused = false;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) m_impl->focused = true;
    if (e.type == SDL_MOUSEMOTION && e.motion.which != SDL_TOUCH_MOUSEID) input.MoveMouse({float(e.motion.xrel), float(-e.motion.yrel)});
    if (e.type == SDL_MOUSEMOTION && m_impl->pointerCaptured) {
      input.Drag({e.motion.xrel * kMouseLookScale, -e.motion.yrel * kMouseLookScale});
    } else if (e.type == SDL_MOUSEMOTION && (e.motion.state & SDL_BUTTON_RMASK || (e.motion.state & SDL_BUTTON_LMASK && !io.WantCaptureMouse))) {
      float toRef = 720.0f / std::max(1, h);
      if (m_world.FindObjectOfType<TouchField>()) input.Drag({e.motion.xrel * toRef, -e.motion.yrel * toRef});
    }
  }
  m_impl->pad.Frame(input, m_world.GetSystem<InputSystem>());
  // Play takes the pointer while the window has the keyboard; everything else gives it back.
  const bool capture = PlayHoldsPointer(m_world) && m_impl->focused;
  if (capture != m_impl->pointerCaptured) {
    m_impl->pointerCaptured = capture;
    if (SDL_SetRelativeMouseMode(capture ? SDL_TRUE : SDL_FALSE) != 0)
      Log::Info("The window cannot capture the pointer: {}", SDL_GetError());
  }
  if (DisplayMode::TakeChange()) {
    SDL_SetWindowFullscreen(m_impl->window, DisplayMode::Fullscreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Preferences::SetInt("window.fullscreen", DisplayMode::Fullscreen() ? 1 : 0);
  }
}

bool DesktopFrontend::PointerCaptured() const { return m_impl && m_impl->pointerCaptured; }
bool DesktopFrontend::PadConnected() const { return m_impl && m_impl->pad.Connected(); }
VirtualPad* DesktopFrontend::VirtualController() { return m_impl ? &m_impl->pad.Virtual() : nullptr; }

// Each scene brings its own night: a broken look is the scene file's error.
void DesktopFrontend::OnSceneActivated(Scene& scene) {
  if (m_impl) m_impl->scene->SetLook(SceneLook::FromSettings(scene.Settings(), scene.SourceFile()));
}

RenderStats DesktopFrontend::SceneStats() const { return m_impl ? m_impl->scene->Stats() : RenderStats{}; }

void DesktopFrontend::OnDraw() {
  if (!m_impl) return;
  int w, h;
  SDL_GL_GetDrawableSize(m_impl->window, &w, &h);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // A scripted click: press in one frame, release in the next.
  if (m_impl->pendingRelease > 0) {
    io.MousePos = m_impl->scriptedPos;
    io.MouseDown[0] = false;
    --m_impl->pendingRelease;
  } else if (!m_impl->clicks.empty()) {
    Vec2 p = m_impl->clicks.front();
    m_impl->clicks.pop_front();
    m_impl->scriptedPos = {p.x * io.DisplaySize.x / 1280.0f, (720.0f - p.y) * io.DisplaySize.y / 720.0f};
    io.MousePos = m_impl->scriptedPos;
    io.MouseDown[0] = true;
    m_impl->pendingRelease = 1;
  }
  if (m_impl->pointerCaptured) {  // a captured pointer hovers and presses nothing
    io.MousePos = {-FLT_MAX, -FLT_MAX};
    for (bool& down : io.MouseDown) down = false;
  }
  ImGui::NewFrame();
  Screen::SetCanvas(io.DisplaySize.x, io.DisplaySize.y);
  m_impl->scene->Draw(m_world, GlSceneRenderer::FindCamera(m_world), w, h);
  m_impl->video->Draw(m_world, io.DisplaySize.x, io.DisplaySize.y);
  m_impl->ui.Paint(m_world, io.DisplaySize.x, io.DisplaySize.y, m_impl->keys);
  m_impl->keys = {};
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  if (!m_impl->screenshot.empty()) {
    glFinish();
    m_lastFrameInBack = true;
    SaveScreenshot(m_impl->screenshot);
    m_impl->screenshot.clear();
  }
  m_lastFrameInBack = false;
  SDL_GL_SwapWindow(m_impl->window);
}

bool DesktopFrontend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (!m_impl) return false;
  SDL_GL_GetDrawableSize(m_impl->window, &width, &height);
  // Four bytes a pixel, widened to size_t before multiplying so that a large window cannot
  // overflow int. Such rows are always a multiple of 4 bytes, so OpenGL's default row alignment
  // adds no padding.
  rgba.resize(size_t(width) * height * 4);
  glReadBuffer(m_lastFrameInBack ? GL_BACK : GL_FRONT);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return true;
}

}  // namespace wm
