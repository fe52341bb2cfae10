/*
 * Turns SDL controller events into button and stick input for the journal, and into menu keys
 * while the screens navigate. Event takes one event at a time: buttons and triggers go out at
 * once, stick axes are only stored. Frame, run after the events, shapes the stored axes, feeds the
 * sticks that changed and plays rumble. One controller is held at a time, and its instance id
 * decides which button and axis events count.
 */
#include "platform/app/game_pad.hpp"

#include <SDL.h>

#include <cmath>

#include "platform/app/input_journal.hpp"
#include "platform/app/scripted_input.hpp"
#include "platform/app/ui_painter.hpp"
#include "platform/core/log.hpp"
#include "platform/core/world.hpp"

namespace wm {
namespace {

PadButton FromSdl(int b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
    default: return PadButton::None;
  }
}

// A stick's place with the dead zone cut out and the rest rescaled to 0..1.
Vec2 Shaped(float x, float y) {
  // The dead zone is round, so the direction is kept: 0.6 along x gives (0.6 - 0.2) / 0.8 = 0.5,
  // and a corner at (1, 1) is capped to about (0.71, 0.71). The early return also keeps a centred
  // stick from dividing by zero.
  float length = std::sqrt(x * x + y * y);
  if (length < GamePad::kDeadZone) return {};
  float scaled = std::min(1.0f, (length - GamePad::kDeadZone) / (1 - GamePad::kDeadZone));
  return {x / length * scaled, y / length * scaled};
}

}  // namespace

GamePad::~GamePad() { Close(); }

// The subsystem starts once; if that fails, the "pad" command is not added either. The command
// keeps `this`, so the object must outlive its use.
void GamePad::Open(World& world) {
  if (!m_subsystem) {
    // SDL drops controller input while no window of ours has focus; a window that has not
    // been given focus yet (a fresh start, an off-screen or virtual display) must still play.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      Log::Warn("No game controllers: {}", SDL_GetError());
      return;
    }
    m_subsystem = true;
  }
  // Plugged in before the start: SDL reports them as added with the first events.
  world.GetSystem<ScriptedInput>().AddWindowCommand("pad", [this](const std::vector<std::string>& a) { return m_virtual.Run(a); });
}

void GamePad::Close() {
  m_virtual.Detach();
  if (m_pad) SDL_GameControllerClose(m_pad);
  m_pad = nullptr;
  m_instance = -1;
  if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  m_subsystem = false;
}

// Takes a device index, which can shift as devices come and go; later events name the controller
// by its instance id, kept here for comparing. Does nothing while a controller is held.
void GamePad::Take(int deviceIndex) {
  if (m_pad || !SDL_IsGameController(deviceIndex)) return;
  m_pad = SDL_GameControllerOpen(deviceIndex);
  if (!m_pad) {
    Log::Warn("Cannot open the game controller {}: {}", deviceIndex, SDL_GetError());
    return;
  }
  m_instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_pad));
  Log::Info("Game controller: {}", SDL_GameControllerName(m_pad) ? SDL_GameControllerName(m_pad) : "(no name)");
}

// Everything the pulled-out controller held goes up, so nothing stays pressed.
void GamePad::Release(InputJournal& input) {
  for (int b = 1; b < int(PadButton::Count); ++b) input.ReleaseButton(PadButton(b));
  for (int s = 0; s < 2; ++s)
    if (m_fedSticks[s].x != 0 || m_fedSticks[s].y != 0) input.SetStick(PadStick(s), {});
  m_fedSticks[0] = m_fedSticks[1] = {};
  // With the old axes left in place, Frame would send the stick again, since it differs from the
  // zero just recorded as fed.
  for (float& a : m_axes) a = 0;
  m_triggers[0] = m_triggers[1] = false;
}

bool GamePad::Event(const SDL_Event& e, InputJournal& input, bool navigating, UiKeys& keys) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Take(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (m_pad && e.cdevice.which == m_instance) {
        Log::Info("Game controller pulled out");
        Release(input);
        SDL_GameControllerClose(m_pad);
        m_pad = nullptr;
        m_instance = -1;
        // Take refuses while a controller is held, so the handle is cleared first; the first other
        // device that opens ends the search.
        for (int i = 0; i < SDL_NumJoysticks() && !m_pad; ++i) Take(i);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (e.cbutton.which != m_instance) return true;
      PadButton b = FromSdl(e.cbutton.button);
      if (b == PadButton::None) return true;
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // The journal hears of the button even while navigating; the keys below come on top, and
      // only on the press, so one press is one step.
      down ? input.PressButton(b) : input.ReleaseButton(b);
      if (down && b == PadButton::Start) keys.escape = true;
      if (down && navigating) {
        if (b == PadButton::DPadUp) keys.up = true;
        if (b == PadButton::DPadDown) keys.down = true;
        if (b == PadButton::DPadLeft) keys.left = true;
        if (b == PadButton::DPadRight) keys.right = true;
        if (b == PadButton::South) keys.enter = true;
        if (b == PadButton::East) keys.escape = true;
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION:
      if (e.caxis.which != m_instance || e.caxis.axis >= 6) return true;
      m_axes[e.caxis.axis] = std::clamp(e.caxis.value / 32767.0f, -1.0f, 1.0f);
      for (int t = 0; t < 2; ++t) {
        // Checked on each axis event, but only a crossing of the threshold is sent on. Raw 16384
        // is the first value above 0.5.
        bool pressed = m_axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT + t] > kTriggerPress;
        if (pressed != m_triggers[t]) {
          m_triggers[t] = pressed;
          PadButton b = t == 0 ? PadButton::LeftTrigger : PadButton::RightTrigger;
          pressed ? input.PressButton(b) : input.ReleaseButton(b);
        }
      }
      if (navigating && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        // Up is negative here. A step comes only when the value changes to up or down, so a held
        // stick moves the focus once and has to leave that zone before the same step repeats.
        int flick = m_axes[1] < -0.6f ? 1 : m_axes[1] > 0.6f ? -1 : 0;
        if (flick != m_flick && flick != 0) (flick > 0 ? keys.up : keys.down) = true;
        m_flick = flick;
      }
      return true;
    default:
      return false;
  }
}

void GamePad::Frame(InputJournal& input, InputSystem& system) {
  // SDL's y axes point down; ours up.
  const Vec2 sticks[2] = {Shaped(m_axes[SDL_CONTROLLER_AXIS_LEFTX], -m_axes[SDL_CONTROLLER_AXIS_LEFTY]),
                          Shaped(m_axes[SDL_CONTROLLER_AXIS_RIGHTX], -m_axes[SDL_CONTROLLER_AXIS_RIGHTY])};
  for (int s = 0; s < 2; ++s)
    if (sticks[s].x != m_fedSticks[s].x || sticks[s].y != m_fedSticks[s].y) {
      m_fedSticks[s] = sticks[s];
      input.SetStick(PadStick(s), sticks[s]);
    }
  float strength = 0, seconds = 0;
  if (system.TakeRumble(strength, seconds) && m_pad) {
    // Both motors get the same power: 0.5 becomes 32768 of 65535, and 0.25 seconds becomes 250 ms.
    // The clamp keeps the 16-bit value from wrapping.
    Uint16 power = Uint16(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
    SDL_GameControllerRumble(m_pad, power, power, Uint32(seconds * 1000));
  }
}

}  // namespace wm
