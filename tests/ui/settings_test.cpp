// Settings: life points, sliders that persist and apply, quality, language.
#include <cmath>

#include "audio/audio_manager.hpp"
#include "platform/core/quality_level.hpp"
#include "ui/graphics_setting.hpp"
#include "platform/io/data_folder.hpp"
#include "platform/ui/url_opener.hpp"
#include "ui/menu_fixture.hpp"
#include "ui/slider_joystick_size.hpp"
#include "ui/slider_sensitivity.hpp"

namespace {

using K = PlayerPrefsKey;

class Settings : public MenuFixture {
 protected:
  // The two frames let the panel's controls start and take their stored values before a test reads
  // them. Load must have run first.
  void Open() {
    Click("MainMenu/Left/SettingsButton");
    w.Step(2);
  }
  std::string P(const std::string& rest) { return "MainMenu/UISetting/Panel/" + rest; }
  wm::Slider& Slider(const std::string& name) { return *Obj(P(name)).GetComponent<wm::Slider>(); }
};

// The 3 in the text is a label and not a limit: starting from 2, two grants show 3/3 and then 4/3,
// and each is stored as it happens.
TEST_F(Settings, GrantingLifePointsCountsPastTheShownMaximumAndStoresEachOne) {
  Prefs::SetInt(K::LifePoint, 2);
  Load();
  Open();
  EXPECT_EQ(Text(P("LifePoint")), "Lives: 2/3");
  Click(P("GetLifePointButton"));
  EXPECT_EQ(Text(P("LifePoint")), "Lives: 3/3");
  EXPECT_EQ(Prefs::GetInt(K::LifePoint, 0), 3);
  Click(P("GetLifePointButton"));
  EXPECT_EQ(Text(P("LifePoint")), "Lives: 4/3");
  EXPECT_EQ(Prefs::GetInt(K::LifePoint, 0), 4);
  // A language change while open rewrites it.
  Click(P("LanguageButton"));
  // The label is built from a count, so it has to be composed again in the new language, while the
  // title changes through its binding.
  Toggle("MainMenu/UILanguage/Panel/LangFrench").Click();
  EXPECT_EQ(Prefs::GetString(K::CurrentLanguage), "FRENCH");
  EXPECT_EQ(Prefs::GetInt(K::ID_LANGUAGE, 0), 2);
  EXPECT_EQ(Text(P("LifePoint")), "Vies: 4/3");
  EXPECT_EQ(Text(P("Title")), "Paramètres");  // bound labels follow at once
}

TEST_F(Settings, SlidersStartFromTheStoredValuesClampBadOnesAndAnnounceChanges) {
  Prefs::SetFloat(K::Sensitivity, 1e9f);
  Prefs::SetFloat(K::JoystickSize, 0.6f);
  Prefs::SetFloat(K::Current_Music, -3.0f);
  wm::LogCapture log;
  std::vector<float> sensitivity, joystick;
  wm::Subscriptions subs;
  // Subscribed before Load, so that the announcement made while the sliders start is caught too.
  // Later it would be missed and the list would be empty.
  subs.Add(SliderSensitivity::OnSetSensitivity, [&](float v) { sensitivity.push_back(v); });
  subs.Add(SliderJoystickSize::OnSetJoystickSize, [&](float v) { joystick.push_back(v); });
  Load();
  Open();
  // 1e9 is clamped to the slider's range, written back and announced once, with a warning.
  EXPECT_EQ(sensitivity, std::vector<float>{2.0f});
  EXPECT_EQ(Prefs::GetFloat(K::Sensitivity), 2.0f);
  EXPECT_TRUE(log.Contains("Sensitivity"));
  EXPECT_FLOAT_EQ(Slider("JoystickSlider").Value(), 0.6f);
  EXPECT_FLOAT_EQ(Slider("MusicSlider").Value(), 0.0f);  // negative volume: silence
  EXPECT_FLOAT_EQ(Slider("SoundSlider").Value(), 0.5f);  // absent: 0.5
  Slider("SensitivitySlider").SetValue(0.8f);
  EXPECT_EQ(sensitivity.back(), 0.8f);
  EXPECT_EQ(Prefs::GetFloat(K::Sensitivity), 0.8f);
  // Zero is a value inside the slider's range and must be announced like any other, not taken for
  // "unset".
  Slider("JoystickSlider").SetValue(0.0f);
  EXPECT_EQ(joystick.back(), 0.0f);
}

TEST_F(Settings, VolumeSlidersDriveTheMixerInDecibels) {
  // The menu scene has no audio object of its own, so one is added for the sliders to drive.
  Load(true, R"({"name": "Audio", "components": [{"type": "AudioManager"}]})");
  Open();
  wm::AudioMixer& mixer = AudioManager::Instance()->GetAudioMixer();
  // A mixer parameter that does not exist reads as 99, which is far outside every range checked
  // below and so fails the test.
  auto db = [&](const char* p) { return mixer.GetFloat(p).value_or(99); };
  EXPECT_NEAR(db("Sound"), 20 * std::log10(0.5f), 1e-3);  // a first start plays at about -6 dB
  Slider("MusicSlider").SetValue(0.1f);
  // The level is 20 * log10(value): 0.1 gives 20 * -1 = -20 dB, and the starting 0.5 gives about
  // -6.02.
  EXPECT_NEAR(db("Music"), -20.0f, 1e-3);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(K::Current_Music), 0.1f);
  Slider("MusicSlider").SetValue(0.0f);
  // log10(0) is minus infinity, so a slider at zero needs a finite floor, expected here at -79 dB
  // or lower.
  EXPECT_LE(db("Music"), -79.0f);  // silence, not minus infinity
}

// A stored 7 matches none of the three toggles. It still reaches the engine as it is and leaves
// all three off, until a click on Medium replaces it with 1.
TEST_F(Settings, QualityGoesToTheEngineAtOnceAndAnOddStoredValueUnchanged) {
  Prefs::SetInt(K::id_GraphicsQuality, 7);
  Load();
  Open();
  EXPECT_EQ(wm::QualityLevel::Get(), 7);
  for (const char* t : {"LowQuality", "MediumQuality", "HighQuality"}) EXPECT_FALSE(Toggle(P(t)).IsOn()) << t;
  Toggle(P("MediumQuality")).Click();
  EXPECT_EQ(wm::QualityLevel::Get(), 1);
  EXPECT_EQ(Prefs::GetInt(K::id_GraphicsQuality, 0), 1);
  EXPECT_EQ(wm::QualityLevel::Current().maxLights, 4);
  Toggle(P("LowQuality")).Click();
  EXPECT_LT(wm::QualityLevel::Current().drawDistance, 40.0f);
  // The three toggles form a group, so choosing Low has to switch Medium off.
  EXPECT_FALSE(Toggle(P("MediumQuality")).IsOn());
}

// The privacy button opens the game's own page, shipped in its assets, which says what is kept
// on this machine and what a scores server is sent.
TEST_F(Settings, PrivacyOpensTheShippedPageInTheBrowser) {
  Load();
  Open();
  wm::LogCapture log;
  EXPECT_TRUE(Click(P("PrivacyButton")));
  const std::string page = std::filesystem::canonical(wm::AssetFolder::Path() + "/privacy/index.html").string();
  EXPECT_TRUE(log.Contains("Open link: " + wm::UrlOpener::FileLink(page))) << page;
  std::ifstream in(page);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const char* says : {"prefs.json", "Gamedata.json", "leaderboards.sqlite", "events.jsonl", "scores server", "lang=\"ja\""})
    EXPECT_NE(text.find(says), std::string::npos) << says;
  // A link names the real file, its odd bytes escaped; a missing page opens nothing.
  EXPECT_EQ(wm::UrlOpener::FileLink("/a b/é%.html"), "file:///a%20b/%C3%A9%25.html");
  EXPECT_FALSE(wm::UrlOpener::OpenFile(wm::AssetFolder::Path() + "/privacy/missing.html"));
}

}  // namespace
