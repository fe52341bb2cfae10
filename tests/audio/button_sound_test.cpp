// Interface buttons play their sound through the audio manager.
#include "audio/button_sound.hpp"
#include "audio_manager_fixture.hpp"

namespace {

class ButtonSoundTest : public AudioManagerTest {
 protected:
  // The manager comes first so that the table is loaded, and the Button is added before
  // ButtonSound so that it is already on the object when the sound component is created.
  ButtonSoundTest() {
    MakeManager();
    wm::GameObject& o = w.Create("PlayButton");
    button = &o.AddComponent<wm::Button>();
    sound = &o.AddComponent<ButtonSound>();
  }
  bool Playing(const char* name) { return SourceOf(name).isPlaying(); }

  wm::Button* button = nullptr;
  ButtonSound* sound = nullptr;
};

TEST_F(ButtonSoundTest, ClickPlaysTheButtonSoundOnlyWhenTheButtonReacts) {
  button->interactable = false;
  button->Click();
  EXPECT_FALSE(Playing("ButtonClick"));
  button->interactable = true;
  ASSERT_TRUE(button->Click());
  EXPECT_TRUE(Playing("ButtonClick"));
  EXPECT_FALSE(Playing("ButtonStart"));
}

TEST_F(ButtonSoundTest, NamesComeFromTheFieldsAndTheStartSoundIsSeparate) {
  // The name changes after the component was created, so it has to be read at the time of the
  // click.
  sound->buttonSoundName = "ButtonNotify";
  button->Click();
  EXPECT_TRUE(Playing("ButtonNotify"));
  EXPECT_FALSE(Playing("ButtonClick"));
  sound->PlayButtonStartSound();
  EXPECT_TRUE(Playing("ButtonStart"));
}

TEST_F(ButtonSoundTest, UnknownNamePlaysNothing) {
  sound->buttonSoundName = "NoSuchSound";
  // The click itself still counts as handled; only the sound is missing.
  EXPECT_TRUE(button->Click());
  for (const char* name : {"ButtonClick", "ButtonNotify", "ButtonStart"}) EXPECT_FALSE(Playing(name)) << name;
}

TEST_F(ButtonSoundTest, RemovedSoundStopsListening) {
  wm::Destroy(sound);
  // Destruction is carried out by the frame, so the listener is gone only after this step. The
  // click below must still succeed, which shows that the silence comes from the removed sound and
  // not from a dead button.
  w.Step();
  ASSERT_TRUE(button->Click());
  EXPECT_FALSE(Playing("ButtonClick"));
}

TEST_F(ButtonSoundTest, ButtonRemovedBeforeTheSoundIsSafe) {
  wm::GameObject& o = w.Create("Lone");
  auto& b = o.AddComponent<wm::Button>();
  auto& s = o.AddComponent<ButtonSound>();
  wm::Destroy(&b);
  // A step between the two destructions makes sure the button is gone before the sound is
  // destroyed.
  w.Step();
  wm::Destroy(&s);  // withdraws from a list that is gone
  w.Step();
  EXPECT_FALSE(Playing("ButtonClick"));
  ASSERT_TRUE(button->Click());  // the other button's sound still listens
  EXPECT_TRUE(Playing("ButtonClick"));
}

}  // namespace
