// The boss's brain in the test house: creation, sight, damage, continue, doors, noises, save.
#include <cmath>

#include "boss_house.hpp"
#include "core/boss_level_config.hpp"
#include "enemy/behaviours/idle.hpp"
#include "platform/core/content_error.hpp"
#include "platform/io/data_folder.hpp"

namespace boss_test {
namespace {

// Runs the real boss in the test house and checks what it senses, how it changes state and what it
// does to the player, the door and the music. Tests drive it by placing the boss or player,
// raising game events or calling SetSound, then stepping the world so the brain can react. Where
// walking would disturb a measurement, navigation, speed or the whole component is switched off
// first. The last two tests build a bare boss without the house, to check missing configuration
// and broken content.
class Brain : public BossHouse {};

TEST_F(Brain, CreationTakesTheModeStatsTheTaggedPointsAndOneBehaviourOfEachType) {
  Load({-10, 0, -5}, 90, {10, 0, 5}, 3);
  // The shipped EnemyData values times the shipped HardMode factors.
  EXPECT_NEAR(boss->runSpeed, 3.4f * 1.1f, 1e-5f);
  EXPECT_NEAR(boss->partrolSpeed, 1.4f * 1.1f, 1e-5f);
  EXPECT_NEAR(boss->viewRadius, 12.0f * 1.2f, 1e-5f);
  EXPECT_NEAR(boss->detectRange, 3.0f * 1.2f, 1e-5f);
  EXPECT_NEAR(boss->attackRange, 1.6f * 1.05f, 1e-5f);
  EXPECT_NEAR(boss->timeToOpenDoor, 1.5f * 0.75f, 1e-5f);

  EXPECT_EQ(boss->waypoints.size(), 2u);
  EXPECT_EQ(boss->spawnPoints.size(), 2u);
  // Any valid index will do; the test does not fix which waypoint comes first.
  EXPECT_GE(boss->waypointID, 0);
  EXPECT_LT(boss->waypointID, 2);
  EXPECT_EQ(boss->TargetPlayer.Get(), player->TargetPlayer());
  EXPECT_EQ(boss->player.Get(), player);
  EXPECT_EQ(boss->currentState, TypeBehavior::Idle);
  EXPECT_FLOAT_EQ(boss->lookAroundCoolDown, boss->lookAroundTime);
  // Each behaviour sits at the index of its own type, so slot i must exist and report type i.
  for (int i = 0; i < kBehaviorCount; ++i) {
    IBehavior* b = boss->Behavior(static_cast<TypeBehavior>(i));
    ASSERT_NE(b, nullptr) << ToString(static_cast<TypeBehavior>(i));
    EXPECT_EQ(static_cast<int>(b->GetBehaviorType()), i);
  }
}

TEST_F(Brain, StartsIdleAndPatrolsFromTheFirstFrameWithNothingSensed) {
  Load({-10, 0, 5}, 90, {10, 0, 5});  // far from both waypoints
  w.Step();
  EXPECT_EQ(boss->currentState, TypeBehavior::Pantrol);
  const Vec3 start = BossFeet();
  w.StepSeconds(2);
  // Distance is measured in a straight line, so it matches speed times 2 seconds only while the
  // walk does not bend.
  EXPECT_NEAR(wm::Distance(BossFeet(), start), 2 * boss->partrolSpeed, 0.2f) << "walking to a waypoint";
}

TEST_F(Brain, SightNeedsTheConeTheRadiusAndAClearRay) {
  // Facing +x along z = 3, with the pillar 4 m ahead.
  Load({-10, 0, 3}, 90, {-8, 0, 3});
  boss->SetEnabled(false);  // only the sight test runs
  struct Case {
    const char* name;
    Vec3 playerFeet;
    float radius;
    bool seen;
  };
  // The boss stands at (-10, 3) facing +x. The player at (-8, 6) is about 56 degrees off that
  // direction and seen; at (-11, 6) it is about 108 degrees off and not. In the last case the
  // player is 3 m away with a radius of 1.5.
  const Case cases[] = {
      {"ahead", {-8, 0, 3}, 12, true},
      {"ahead to the left, inside the cone", {-8, 0, 6}, 12, true},
      {"behind the pillar", {-3, 0, 3}, 12, false},
      {"right behind the boss", {-11.5f, 0, 3}, 12, false},
      {"behind to the left, outside the cone", {-11, 0, 6}, 12, false},
      {"ahead but outside the radius", {-7, 0, 3}, 1.5f, false},
  };
  const auto mask = static_cast<wm::LayerMask>(boss->obstacleMask);
  for (const Case& c : cases) {
    PlacePlayer(c.playerFeet);
    // The player's capsule follows its transform only at a physics step, and the sight ray needs
    // it in place.
    w.Step();
    EXPECT_EQ(boss->CheckSight(c.radius, wm::kAllLayers, boss->viewAngle, mask), c.seen) << c.name;
  }
}

TEST_F(Brain, DealsTheDamageOncePerAttackFrameAndTurnsThePlayer) {
  Load({-10, 0, 3}, 90, {-8.9f, 0, 3});  // 1.1 m ahead: inside the attack range of 1.6
  health->SetEnabled(false);              // the player never dies here, so the attack goes on
  std::vector<int> payloads;
  wm::Subscriptions subs;
  subs.Add(EnemyBase::OnDealDamage, [&](int damage) { payloads.push_back(damage); });
  int attackFrames = 0;
  for (int frame = 0; frame < 10; ++frame) {
    // Counting per frame ties each payload to the state of that same frame: one while attacking,
    // none otherwise.
    const size_t before = payloads.size();
    w.Step();
    const bool attacking = boss->currentState == TypeBehavior::Attack;
    attackFrames += attacking;
    EXPECT_EQ(payloads.size() - before, attacking ? 1u : 0u) << "frame " << frame;
  }
  // Keeps the loop from passing with hardly any attack in it.
  EXPECT_GE(attackFrames, 5);
  for (int p : payloads) EXPECT_EQ(p, 100);
  EXPECT_TRUE(player->IsTurningTowardAttacker());
  EXPECT_TRUE(boss->animator->GetBool("Attack") || boss->animator->IsInState("Attack"));
}

TEST_F(Brain, ADeadPlayerMakesItHowlUntilTheContinueSendsItToTheFarthestSpawn) {
  Load({-9, 0, -4}, 90, {-8, 0, -4});  // next to the west spawn point
  w.Step();
  // Raised directly, so the boss's reaction is tested without a real death.
  HealthManager::OnPlayerDead.Raise();
  w.Step();
  EXPECT_EQ(boss->currentState, TypeBehavior::Howl);
  EXPECT_FLOAT_EQ(boss->targetChaseSoundVolume, 0);

  // The handler works at once: the flag is down and the boss has moved before another frame runs.
  GameManager::OnUseLifePoint.Raise();
  EXPECT_FALSE(boss->senses.isPlayerDead);
  // From about (-9, -4) the west spawn is under 2 m away and the east one about 21 m, so east is
  // chosen.
  EXPECT_NEAR(wm::Distance(BossFeet(), Obj("Spawns/SpawnEast").GetTransform().Position()), 0, 0.05f);
  w.Step();
  EXPECT_NE(boss->currentState, TypeBehavior::Howl);
  // The move must leave the agent switched on and standing on the mesh, or the boss could not walk
  // again.
  EXPECT_TRUE(boss->navComponent->Enabled());
  EXPECT_TRUE(boss->navComponent->isOnNavMesh());

  // From the east side the west spawn point is the farthest.
  GameManager::OnUseLifePoint.Raise();
  EXPECT_NEAR(wm::Distance(BossFeet(), Obj("Spawns/SpawnWest").GetTransform().Position()), 0, 0.05f);
}

// The countdown belongs to the boss, not to the contact: once started it keeps running away from
// the door, and only an attempt to open one resets it.
TEST_F(Brain, TheDoorCountdownRunsOnAfterContactEndsAndOpensTheNextClosedDoorAtOnce) {
  Load({-0.5f, 0, 0}, 90, {10, 0, 5});
  boss->navComponent->SetEnabled(false);  // the boss stays where the test puts it
  w.Step(2);
  ASSERT_TRUE(boss->isRunCountDownOpenDoor) << "the trigger volume touches the leaf";
  EXPECT_FALSE(door->isDoorOpen);

  PlaceBoss({-5, 0, 0});  // away from the door before the countdown is over
  w.Step(5);
  // Read after the boss has left the leaf, so the difference below covers only time without
  // contact.
  const float away = boss->timeCountDownToOpen;
  w.StepSeconds(boss->timeToOpenDoor);
  EXPECT_NEAR(boss->timeCountDownToOpen - away, boss->timeToOpenDoor, 0.03f) << "still counting";
  EXPECT_FALSE(door->isDoorOpen);

  // The countdown is already over, so a single step in contact is enough to open the door.
  PlaceBoss({-0.5f, 0, 0});
  w.Step();
  EXPECT_TRUE(door->isDoorOpen) << "the elapsed countdown opens at the first contact";
  EXPECT_FALSE(boss->isRunCountDownOpenDoor);
  EXPECT_FLOAT_EQ(boss->timeCountDownToOpen, 0);
  w.StepSeconds(3);
  EXPECT_GT(Obj("House/Door/Probe").GetTransform().Position().x, 0.5f) << "swung away from the boss";
}

TEST_F(Brain, APatrolWaitsAtAClosedDoorUntilItsCountdownOpensItThenWalksThrough) {
  Load({-3, 0, 0}, 90, {11.5f, 0, -6.5f});
  // With the player inactive nothing outranks the patrol.
  player->GetGameObject().SetActive(false);  // out of the way: nothing to see or chase
  boss->waypointID = 1;                 // WaypointEast, through the doorway
  // Index 1 depends on the order in which the waypoints were collected, so the name is checked
  // before the test relies on it.
  ASSERT_TRUE(boss->CurrentWaypoint()->Name() == "WaypointEast");
  int heldFrames = 0;
  for (int i = 0; i < 300 && !door->isDoorOpen; ++i) {
    w.Step();
    if (boss->isRunCountDownOpenDoor) {
      ++heldFrames;
      EXPECT_LT(BossFeet().x, -0.4f) << "waits on its side of the leaf";
    }
  }
  ASSERT_TRUE(door->isDoorOpen);
  // The frames spent waiting add up to the opening time, so the boss neither opens early nor
  // lingers.
  EXPECT_NEAR(heldFrames * w.FrameTime(), boss->timeToOpenDoor, 0.1f);
  w.StepSeconds(3);
  EXPECT_GT(BossFeet().x, 1.0f) << "through the doorway";
}

TEST_F(Brain, ALockedDoorOnlySoundsItsLockAndDoesNotHoldTheBoss) {
  Load({-0.5f, 0, 0}, 90, {10, 0, 5});
  door->doorStatus = DoorController::DoorState::Lock;
  boss->navComponent->SetEnabled(false);
  // Just past one countdown: long enough for one attempt, too short for a second, hence exactly
  // one lock sound.
  w.StepSeconds(boss->timeToOpenDoor + 0.1f);
  EXPECT_FALSE(door->isDoorOpen);
  EXPECT_EQ(Sounding("DoorLock"), 1);
  EXPECT_LT(boss->timeCountDownToOpen, boss->timeToOpenDoor) << "tried, so started over";
}

TEST_F(Brain, AReachableNoiseIsFollowedAndClearedOnArrival) {
  Load({-10, 0, -5}, 90, {10, 0, 5});
  w.Step();
  // Only one noise is remembered; the second call overwrites this one before the boss has taken a
  // step.
  boss->SetSound(true, {-3, 0, 5}, "Vase");
  boss->SetSound(true, {-3, 0, -5}, "Hammer");  // the later noise wins
  w.Step();
  EXPECT_EQ(boss->currentState, TypeBehavior::ChaseSound);
  EXPECT_EQ(boss->sound.itemName, "Hammer");
  // Arrival clears the noise. The cap of 400 frames turns a boss that never arrives into a failure
  // instead of an endless loop.
  for (int i = 0; i < 400 && boss->sound.isSound; ++i) w.Step();
  EXPECT_FALSE(boss->sound.isSound);
  EXPECT_LT(wm::Distance(BossFeet(), {-3, 0, -5}), 2.5f);
  w.Step();
  EXPECT_EQ(boss->currentState, TypeBehavior::Pantrol);
}

TEST_F(Brain, ANoiseOffTheMeshIsNotHeard) {
  Load({-10, 0, -5}, 90, {10, 0, 5});
  w.Step();
  // Far outside both rooms, whose x runs from -12 to 12, so no path leads there and the noise flag
  // stays down.
  boss->SetSound(true, {-30, 0, 30}, "Outside");
  w.Step();
  EXPECT_FALSE(boss->senses.isHaveSoundLocation);
  EXPECT_EQ(boss->currentState, TypeBehavior::Pantrol);
}

TEST_F(Brain, SavesTheModeAndRestoresItsStatsOnLoad) {
  Load({-10, 0, -5}, 90, {10, 0, 5}, 1);
  std::optional<SaveRecord> saved = boss->OnSave();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->GetInt("GameMode"), 1);
  EXPECT_EQ(boss->GetKey(), "Enemy");

  const float easyRun = boss->runSpeed;
  // Starts without records, so the first OnLoad finds nothing and has to leave the stats alone.
  RecordSource source;
  ISaveRecordSource::SetCurrent(&source);
  boss->OnLoad();
  EXPECT_FLOAT_EQ(boss->runSpeed, easyRun) << "no record: unchanged";

  // The preference still says mode 1, so the faster run can only come from the saved record.
  source.records["Enemy"].Set("GameMode", SaveValue(int32_t{4}));
  boss->OnLoad();
  EXPECT_NEAR(boss->runSpeed, 3.4f * 1.25f, 1e-5f) << "Extreme: chasing speed 3.4 times 1.25";
}

TEST_F(Brain, PauseSilencesTheChaseSourceAndResumeLetsItPlayAgain) {
  Load({-11, 0, -3}, 90, {-2, 0, -3});  // 9 m ahead in sight: a chase
  // The boss still chases but stays 9 m away, so it never gets to attack and the chase state
  // holds.
  boss->runSpeed = 0;                    // holds the distance
  w.Step(5);
  ASSERT_EQ(boss->currentState, TypeBehavior::ChasePlayer);
  wm::AudioSource& music = *boss->bossAudioSource.Get();
  EXPECT_TRUE(music.isPlaying());
  GameManager::OnGamePause.Raise();
  EXPECT_FALSE(music.isPlaying());
  // The chase is still on; a frame during the pause must not start the source again.
  w.Step();
  EXPECT_FALSE(music.isPlaying());
  GameManager::OnGameUnPause.Raise();
  w.Step();
  EXPECT_TRUE(music.isPlaying());
}

TEST_F(Brain, ChaseMusicStepsWithDistanceAndFadesOnlyAfterTheQuietPeriod) {
  Load({-11, 0, -3}, 90, {-2, 0, -3});  // 9 m ahead, in sight
  boss->runSpeed = boss->partrolSpeed = 0;  // distances stay as the test sets them
  wm::AudioSource& music = *boss->bossAudioSource.Get();
  const float full = AudioManager::findSound("BossChase2")->volume;
  // The most the volume may change in one frame.
  const float step = boss->fadeChaseSoundSpeed * w.FrameTime();

  w.Step(2);
  ASSERT_EQ(boss->currentState, TypeBehavior::ChasePlayer);
  EXPECT_EQ(Sounding("BossLaugh"), 1) << "the first laugh comes with the first chase frame";
  struct Case {
    float playerX;  // the player's marker is at floor height
    float target;
  };
  // The boss stays at x = -11, so the player is 9, 7 and 5 m away: beyond 8 gives a quarter of the
  // volume, beyond 6 half, and within 6 all of it.
  const Case cases[] = {{-2, full * 0.25f}, {-4, full * 0.5f}, {-6, full}};
  for (const Case& c : cases) {
    PlacePlayer({c.playerX, 0, -3});
    w.Step();
    EXPECT_FLOAT_EQ(boss->targetChaseSoundVolume, c.target) << c.playerX;
    const float before = music.Volume();
    w.Step();
    // The target is taken when it is closer than a whole step, so the volume never overshoots.
    EXPECT_NEAR(music.Volume(), std::min(c.target, before + step), 1e-4f) << "rises one step a frame";
    w.StepSeconds(2);
    EXPECT_FLOAT_EQ(music.Volume(), c.target) << c.playerX;
    EXPECT_TRUE(music.isPlaying());
  }

  // The chase ends (the player is out of reach); the target holds for the quiet period. The
  // period runs on through chases, and this chase began on the first or second frame, so the
  // music drops one period, less at most two frames, after the chase.
  PlacePlayer({10, 0, 5});
  w.Step();
  ASSERT_NE(boss->currentState, TypeBehavior::ChasePlayer);
  int quietFrames = 0;
  while (boss->targetChaseSoundVolume > 0 && quietFrames < 2000) {
    // The fade must not begin while the target still holds, even though the chase is over.
    EXPECT_FLOAT_EQ(music.Volume(), full);
    w.Step();
    ++quietFrames;
  }
  ASSERT_LT(quietFrames, 2000);
  const float quiet = quietFrames * w.FrameTime();
  EXPECT_GE(quiet, boss->nextCountChaseSoundTime - 2.5f * w.FrameTime());
  EXPECT_LE(quiet, boss->nextCountChaseSoundTime + w.FrameTime());
  EXPECT_FLOAT_EQ(boss->targetChaseSoundVolume, 0);
  ASSERT_NE(AudioManager::playingMusic, nullptr);
  EXPECT_EQ(AudioManager::playingMusic->name, "Gameplay AmbienceSound");
  const float afterDrop = music.Volume();
  // The frame that drops the target already takes the first fade step.
  EXPECT_NEAR(afterDrop, full - step, 1e-4f);
  w.StepSeconds(full / boss->fadeChaseSoundSpeed);
  EXPECT_FLOAT_EQ(music.Volume(), 0) << "faded at 0.5 per second";
}

// A bare boss without the level configuration: its log line and the base values.
TEST(BrainWithoutConfig, MissingLevelConfigLogsAndKeepsTheBaseValues) {
  wm::test::TempFolder assets;  // an asset folder without ScriptableObject/BossLevelConfig
  wm::AssetFolder::Set(assets.Path());
  // Assets loaded by earlier tests would otherwise still be served from the cache and hide the
  // missing config.
  wm::Resources::ClearCache();
  wm::PreferenceStore prefs("");
  wm::Preferences::Install(&prefs);
  // Extreme would scale the run speed to 3.4 * 1.25 = 4.25, so an unchanged 3.4 shows that no
  // factor was applied.
  Prefs::SetInt(PlayerPrefsKey::Current_Game_Mode, 4);
  {
    wm::test::TestWorld w;
    wm::LogCapture log;
    // Created dormant so that enemyData can be filled in before activation, when the brain reads
    // it.
    wm::GameObject& o = w->CreateDormantObject("Boss", nullptr, &w->CreateScene("Test"));
    auto& brain = o.AddComponent<EnemyBase>();
    auto data = std::make_shared<EnemyData>();
    data->_EnemyData.push_back(EnemyDataBase{.vision = 12, .detectionRange = 3, .chasingSpeed = 3.4f, .walkSpeed = 1.4f,
                                .range = 1.6f, .timeToOpenDoor = 1.5f});
    brain.enemyData = wm::Asset<EnemyData>(data, "GameConfig/EnemyData");
    w->Activate(o);
    EXPECT_TRUE(log.Contains("Not found ScriptableObject/BossLevelConfig"));
    EXPECT_FLOAT_EQ(brain.runSpeed, 3.4f);
    EXPECT_FLOAT_EQ(brain.partrolSpeed, 1.4f);
    EXPECT_FLOAT_EQ(brain.viewRadius, 12);
    EXPECT_FLOAT_EQ(brain.detectRange, 3);
    EXPECT_FLOAT_EQ(brain.attackRange, 1.6f);
    EXPECT_FLOAT_EQ(brain.timeToOpenDoor, 1.5f);
    // Cleared so that the next match can only come from OnLoad.
    log.Clear();
    brain.OnLoad();
    EXPECT_TRUE(log.Contains("Not found ScriptableObject/BossLevelConfig"));
    EXPECT_FLOAT_EQ(brain.runSpeed, 3.4f);
  }
  // Preferences, asset folder and cache are global, so they are put back for later tests. The
  // world is gone by now, as its scope has closed, and the store must be uninstalled before it is
  // destroyed.
  wm::Preferences::Install(nullptr);
  wm::AssetFolder::Set(std::string(WM_SOURCE_DIR) + "/assets");
  wm::Resources::ClearCache();
}

TEST(BrainWithoutConfig, ASecondBehaviourOfOneTypeIsBrokenContent) {
  wm::test::TestWorld w;
  wm::GameObject& o = w->CreateDormantObject("Boss", nullptr, &w->CreateScene("Test"));
  o.AddComponent<Idle>();
  o.AddComponent<Idle>();
  o.AddComponent<EnemyBase>();
  // Adding the duplicate is accepted; the error comes on activation, when the brain gathers its
  // behaviours by type.
  EXPECT_THROW(w->Activate(o), wm::ContentError);
}

}  // namespace
}  // namespace boss_test
