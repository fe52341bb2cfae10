// The seven behaviours called the way the brain calls them, with the brain's own frame off:
// first-frame steps, what each writes back, and what a reset brings back.
#include "audio/sound_name_constant.hpp"
#include "boss_house.hpp"
#include "enemy/behaviours/attack.hpp"
#include "enemy/behaviours/chase_player.hpp"
#include "enemy/behaviours/chase_sound.hpp"
#include "enemy/behaviours/howl.hpp"
#include "enemy/behaviours/idle.hpp"
#include "enemy/behaviours/look_around.hpp"
#include "enemy/behaviours/pantrol.hpp"

namespace boss_test {
namespace {

// The tests share one boss that SetUp places in the house and disables, so stepping the world does
// not run the boss's own update. Each test fetches a behaviour from the boss, calls
// UpdateBehaviorState by hand and reads the outcome from the boss's fields, its agent, its
// animator and the sounds. Where a test follows isFirst, the first update clears it and
// ResetBehavior sets it again, so a second entry needs a reset in between. The last test calls
// Decide, which makes that reset itself.
class Behaviours : public BossHouse {
 protected:
  // The boss in the west room, the player far off in the east room; the brain stands by.
  void SetUp() override {
    Load({-10, 0, 5}, 90, {10, 0, 5});
    boss->SetEnabled(false);
    w.Step();
  }
  template <typename B>
  B& Get() {
    // B has to sit on the boss's own object, because the result is dereferenced straight away.
    return *boss->GetGameObject().GetComponent<B>();
  }
  wm::Animator& Anim() { return *boss->animator.Get(); }
  wm::NavMeshAgent& Agent() { return *boss->navComponent.Get(); }
  float Dt() { return w.FrameTime(); }
};

TEST_F(Behaviours, LookAroundWhispersAndRefillsTheCoolDownOnEveryEntry) {
  LookAround& look = Get<LookAround>();
  // Starts below zero, so a value near lookAroundTime can come only from the refill.
  boss->lookAroundCoolDown = -1;
  look.UpdateBehaviorState(*boss);
  EXPECT_FALSE(look.isFirst);
  EXPECT_EQ(look.boss.Get(), boss);
  // The entry frame refills and then spends, so the cool-down is already one frame short of full.
  EXPECT_NEAR(boss->lookAroundCoolDown, boss->lookAroundTime - Dt(), 1e-5f);
  EXPECT_TRUE(Agent().isStopped);
  EXPECT_FALSE(Anim().GetBool("isWalking"));
  EXPECT_TRUE(Anim().GetBool("LookAround"));
  EXPECT_EQ(Sounding("BossWhisper"), 1);

  // Later frames only spend the cool-down.
  w.Step();
  // Undoes the stop from the entry frame; it would come back if later frames repeated the entry
  // steps.
  Agent().isStopped = false;
  look.UpdateBehaviorState(*boss);
  // Two updates cost two frames; the world step between them costs nothing while the boss is
  // disabled.
  EXPECT_NEAR(boss->lookAroundCoolDown, boss->lookAroundTime - 2 * Dt(), 1e-5f);
  EXPECT_FALSE(Agent().isStopped);
  EXPECT_EQ(Sounding("BossWhisper"), 1);

  // After a reset (the brain left it) the next entry whispers and refills again.
  w.StepSeconds(4);  // the first whisper has ended
  ASSERT_EQ(Sounding("BossWhisper"), 0);
  boss->lookAroundCoolDown = -3;
  look.ResetBehavior();
  EXPECT_TRUE(look.isFirst);
  look.UpdateBehaviorState(*boss);
  EXPECT_EQ(Sounding("BossWhisper"), 1);
  EXPECT_NEAR(boss->lookAroundCoolDown, boss->lookAroundTime - Dt(), 1e-5f);
}

TEST_F(Behaviours, AOneFrameChaseStopsTheChaseEntryRefillsTheCoolDownAndBringsTheMusicBackTenSecondsLater) {
  ChasePlayer& chase = Get<ChasePlayer>();
  wm::AudioSource& chaseEntry = *AudioManager::findSound(SoundNameConstant::BOSS_CHASE)->source.Get();
  chaseEntry.Play();
  ASSERT_TRUE(chaseEntry.isPlaying());
  // The house music, stopped by something in the meantime.
  AudioManager::PlaySound(SoundNameConstant::GAMEPLAY_BACKGROUND_MUSIC, false, false);
  wm::AudioSource& house = *AudioManager::getSource(SoundNameConstant::GAMEPLAY_BACKGROUND_MUSIC);
  // Silent from here on, so music heard later must have been started by the reset.
  house.Stop();

  boss->lookAroundCoolDown = 0;
  chase.UpdateBehaviorState(*boss);
  EXPECT_FALSE(chase.isFirst);
  // Exactly full: unlike LookAround, the chase spends nothing on its entry frame.
  EXPECT_FLOAT_EQ(boss->lookAroundCoolDown, boss->lookAroundTime);
  EXPECT_FALSE(chaseEntry.isPlaying());
  EXPECT_FALSE(Agent().isStopped);
  EXPECT_FLOAT_EQ(Agent().speed, boss->runSpeed);
  EXPECT_TRUE(Anim().GetBool("isWalking"));

  boss->lookAroundCoolDown = 1;
  chase.UpdateBehaviorState(*boss);
  EXPECT_FLOAT_EQ(boss->lookAroundCoolDown, 1) << "refilled on entry only";

  chase.ResetBehavior();
  EXPECT_TRUE(chase.isFirst);
  // The two waits bracket the delay: at ten seconds, the music is still silent at 9.9 and plays by
  // 10.1.
  w.StepSeconds(ChasePlayer::kMusicBackDelay - 0.1f);
  EXPECT_FALSE(house.isPlaying());
  w.StepSeconds(0.2f);
  EXPECT_TRUE(house.isPlaying());
  EXPECT_FLOAT_EQ(chase.targetVolume, 0);
}

TEST_F(Behaviours, TheChaseEntrysOwnSourceIsKeptSilent) {
  wm::AudioSource& chaseEntry = *AudioManager::findSound(SoundNameConstant::BOSS_CHASE)->source.Get();
  chaseEntry.Play();
  // No behaviour is called here, so the fade must come from the world steps. From a volume of 1 it
  // takes two seconds, which leaves one to spare.
  w.StepSeconds(3);
  EXPECT_FLOAT_EQ(chaseEntry.Volume(), 0) << "faded at 0.5 per second toward a target of 0";
}

TEST_F(Behaviours, HowlAndChaseSoundMarkTheirFirstFrameUntilReset) {
  Howl& howl = Get<Howl>();
  howl.UpdateBehaviorState(*boss);
  EXPECT_FALSE(howl.isFirst);
  EXPECT_TRUE(Anim().GetBool("Howl"));
  EXPECT_FALSE(Anim().GetBool("isWalking"));
  howl.ResetBehavior();
  EXPECT_TRUE(howl.isFirst);

  ChaseSound& hear = Get<ChaseSound>();
  // Six metres from the boss, well outside the 2 m that would count as reached, so the noise
  // survives the update.
  boss->SetSound(true, {-4, 0, 5}, "Vase");
  hear.UpdateBehaviorState(*boss);
  EXPECT_FALSE(hear.isFirst);
  EXPECT_TRUE(boss->sound.isSound);
  EXPECT_FLOAT_EQ(Agent().speed, boss->runSpeed);
  hear.ResetBehavior();
  EXPECT_TRUE(hear.isFirst);
}

TEST_F(Behaviours, ChaseSoundClearsANoiseItHasReachedOrThatHasNoMeshNearby) {
  ChaseSound& hear = Get<ChaseSound>();
  struct Case {
    const char* name;
    Vec3 noise;
    bool cleared;
  };
  // The last noise is about 12 m away, 7 along x and 10 along z, so neither reason for clearing
  // applies.
  const Case cases[] = {
      {"within 2 m", BossFeet() + Vec3{1.5f, 0, 0}, true},
      {"far off the mesh", {-40, 0, 40}, true},
      {"across the room", {-3, 0, -5}, false},
  };
  for (const Case& c : cases) {
    // Set anew for each case, since the case before may have cleared it.
    boss->SetSound(true, c.noise, "Vase");
    hear.UpdateBehaviorState(*boss);
    EXPECT_EQ(!boss->sound.isSound, c.cleared) << c.name;
    if (c.cleared) {
      EXPECT_EQ(boss->sound.soundPosition, Vec3{}) << c.name;
      EXPECT_TRUE(boss->sound.itemName.empty()) << c.name;
    }
  }
}

TEST_F(Behaviours, PatrolArrivingAtItsWaypointSelectsTheNextAndFlagsALookAround) {
  Pantrol& patrol = Get<Pantrol>();
  boss->waypointID = 0;
  ASSERT_EQ(boss->CurrentWaypoint()->Name(), "WaypointWest");
  PlaceBoss({-8.5f, 0, -3});  // 1.1 m from it
  w.Step();
  // Zeroed so that the refill on arrival shows.
  boss->lookAroundCoolDown = 0;
  boss->currentState = TypeBehavior::Pantrol;
  patrol.UpdateBehaviorState(*boss);
  EXPECT_EQ(boss->currentState, TypeBehavior::LookAround);
  EXPECT_FLOAT_EQ(boss->lookAroundCoolDown, boss->lookAroundTime);
  EXPECT_FALSE(Agent().isStopped);
  EXPECT_FLOAT_EQ(Agent().speed, boss->partrolSpeed);
  EXPECT_TRUE(Anim().GetBool("isWalking"));
  // CurrentWaypoint is read again after the update, so the destination is compared with the newly
  // selected waypoint.
  EXPECT_NEAR(wm::Distance(Agent().destination(), boss->CurrentWaypoint()->GetTransform().Position()), 0, 0.2f);
}

TEST_F(Behaviours, AttackWithThePlayerStraightAboveNeitherTurnsNorAnimates) {
  Attack& attack = Get<Attack>();
  // Straight above, the horizontal offset is zero, which gives no heading to turn to.
  PlacePlayer(BossFeet() + Vec3{0, 1, 0});
  const wm::Quat before = boss->GetTransform().Rotation();
  attack.UpdateBehaviorState(*boss);
  EXPECT_EQ(boss->GetTransform().Rotation(), before);
  EXPECT_FALSE(Anim().GetBool("Attack"));

  PlacePlayer(BossFeet() + Vec3{0, 0, 1});  // to its left: it turns and swings
  attack.UpdateBehaviorState(*boss);
  EXPECT_NE(boss->GetTransform().Rotation(), before);
  EXPECT_TRUE(Anim().GetBool("Attack"));
  EXPECT_FALSE(Anim().GetBool("isWalking"));
}

TEST_F(Behaviours, IdleStopsTheAgent) {
  Idle& idle = Get<Idle>();
  // Both values start opposite to what is expected, so the checks cannot pass on defaults.
  Agent().isStopped = false;
  Anim().SetBool("isWalking", true);
  idle.UpdateBehaviorState(*boss);
  EXPECT_TRUE(Agent().isStopped);
  EXPECT_FALSE(Anim().GetBool("isWalking"));
}

// The brain resets the behaviour it leaves, and only when it leaves it.
TEST_F(Behaviours, TheBrainResetsTheBehaviourItLeaves) {
  LookAround& look = Get<LookAround>();
  // Entered by hand first, so that isFirst is false and a reset can be seen.
  look.UpdateBehaviorState(*boss);
  ASSERT_FALSE(look.isFirst);
  boss->currentState = TypeBehavior::LookAround;
  boss->senses.isLookAround = true;
  boss->Decide();
  EXPECT_FALSE(look.isFirst) << "same state: no reset";
  // The senses are swapped by hand, leaving patrol as the state to choose in place of looking
  // around.
  boss->senses.isLookAround = false;
  boss->senses.isPantrol = true;
  boss->Decide();
  EXPECT_EQ(boss->currentState, TypeBehavior::Pantrol);
  EXPECT_TRUE(look.isFirst);
}

}  // namespace
}  // namespace boss_test
