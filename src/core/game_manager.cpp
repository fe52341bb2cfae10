/*
 * Drives the in-game interface, the score clock and the flow from death to revival or game over.
 * Creation reads the preferences, gathers the item slots and then connects the handlers, most of
 * which switch panels and buttons on or off. Pausing is a flag that OnFrame turns into the time
 * scale and OnLateFrame announces once per change. Every granted life point comes in through
 * GetLifePointSuccessed, whatever raised it. OnLoad replaces values set during creation, so it has
 * an effect only when it runs after OnCreated.
 */
#include "core/game_manager.hpp"

#include <cmath>

#include "core/game_constant.hpp"
#include "core/game_hooks.hpp"
#include "services/analytics_tracking.hpp"
#include "services/game_services_manager.hpp"
#include "ui/slider_joystick_size.hpp"
#include "core/load_scene.hpp"
#include "core/max_life_point.hpp"
#include "core/play_time_format.hpp"
#include "core/player_prefs_key.hpp"
#include "core/prefs.hpp"
#include "cutscenes/end_beta_cut_scene.hpp"
#include "platform/io/resources.hpp"
#include "player/health_manager.hpp"
#include "player/player_controller.hpp"
#include "tester/cheating_item.hpp"
#include "tester/tester_key.hpp"
#include "ui/comfort_settings.hpp"
#include "ui/control_prefs.hpp"
#include "quests/hint_item_info.hpp"
#include "save/save_load_game_handle.hpp"
#include "save/save_record_source.hpp"
#include "ui/language_manager.hpp"
#include "world/items/item_base.hpp"

// All registered fields are references to scene objects; the running counts come from the
// preferences and the save record instead.
WM_REGISTER_COMPONENT(GameManager) {
  r.Field("HealthText", &GameManager::HealthText);
  r.Field("lifePointTxt", &GameManager::lifePointTxt).Field("lifePointInPauseUI", &GameManager::lifePointInPauseUI);
  r.Field("btnGetPointText", &GameManager::btnGetPointText);
  r.Field("DeadUI", &GameManager::DeadUI).Field("GameUI", &GameManager::GameUI).Field("EndGameUI", &GameManager::EndGameUI);
  r.Field("PauseGameUI", &GameManager::PauseGameUI).Field("HintUI", &GameManager::HintUI);
  r.Field("PopupConfirm", &GameManager::PopupConfirm).Field("ThanksKiu", &GameManager::ThanksKiu);
  r.Field("crouchBtn", &GameManager::crouchBtn).Field("standBtn", &GameManager::standBtn);
  r.Field("useBtn", &GameManager::useBtn).Field("hideBtn", &GameManager::hideBtn);
  r.Field("getoutBtn", &GameManager::getoutBtn).Field("dropBtn", &GameManager::dropBtn);
  r.Field("useLifePointBtn", &GameManager::useLifePointBtn).Field("getLifePointBtn", &GameManager::getLifePointBtn);
  r.Field("getLifePointBtnInPause", &GameManager::getLifePointBtnInPause);
  r.Field("helperTxt", &GameManager::helperTxt).Field("FPSText", &GameManager::FPSText);
  r.Field("useOrGrabTxt", &GameManager::useOrGrabTxt).Field("scoreTimeTxt", &GameManager::scoreTimeTxt);
  r.Field("itemNameTxt", &GameManager::itemNameTxt);
  r.Field("ItemPointObject", &GameManager::ItemPointObject).Field("cutSceneGameover", &GameManager::cutSceneGameover);
  r.Field("leftJoyStick", &GameManager::leftJoyStick).Field("touchField", &GameManager::touchField);
}

namespace {

using K = PlayerPrefsKey;

// The life-point labels show a fixed maximum; nothing caps the count itself.
constexpr int kShownMaxLifePoints = 3;
// From this many grants per run on, the get button shows no counts.
constexpr int kUncountedGrants = 8;

// An unset reference, or one whose object is gone, is skipped, so a scene may leave panels out.
void Show(const wm::Ref<wm::GameObject>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}
// Switches the whole object that holds the component, not just the component.
template <typename C>
void Show(const wm::Ref<C>& component, bool shown) {
  if (auto* c = component.Get()) c->GetGameObject().SetActive(shown);
}
void SetText(const wm::Ref<wm::Label>& label, std::string text) {
  if (auto* l = label.Get()) l->text = std::move(text);
}

}  // namespace

// Set at construction too, so code running while the scene is built finds it.
GameManager::GameManager() { _instance = this; }

// ---------------------------------------------------------------------------
// Creation, frames, destruction

void GameManager::OnCreated() {
  wm::Time::SetTargetFrameRate(90);

  // Repeated from the constructor: if several managers were constructed first, the one created
  // last is the one other code reaches.
  _instance = this;
  isGamePause = false;
  InitUI();

  isOnPlayWithScoreConfig = Prefs::IntToBool(Prefs::GetInt(K::IsOnPlayWithScore, 0));
  Show(scoreTimeTxt, isOnPlayWithScoreConfig);

  // With no stored count the initial 0 stays. This class writes the key back in OnSave, not at
  // each change.
  if (Prefs::Exist(K::LifePoint)) lifePoint = Prefs::GetInt(K::LifePoint, 0);
  // A starting value only; OnLoad replaces it when the save record holds a time.
  scoreTime = Prefs::GetFloat(K::ScoreTime);
  SetJoystickScale(Prefs::GetFloat(K::JoystickSize));

  // Seeded from the world's generator, so a run started with --seed repeats.
  rdSystem.Seed(GetWorld().Rng().Engine()());
  CollectItemSlots();

  wm::Scene* active = GetWorld().ActiveScene();
  // Lets QuitToMainMenu save from the house only. With no active scene this is false, so nothing
  // is saved on quitting.
  isSceneGameplay = active && active->Name() == GameConstant::name_GamePlay;

  currentGameMode = static_cast<GameModeEnum>(Prefs::GetInt(K::Current_Game_Mode, 0));
  auto limits = wm::Resources::Load<MaxLifePoint>("ScriptableObject/MaxLifePoint");
  // Without the asset no grants are allowed: the get buttons stay disabled, and a death with no
  // points left leads straight to game over.
  maxRequestGetLifePoint = limits ? limits->ForMode(currentGameMode) : 0;
  requestGetLifePointCount = maxRequestGetLifePoint;

  // Only these two buttons are hooked here. For the get button on the pause screen this class just
  // keeps `interactable` up to date, in OnFrame.
  Bind(getLifePointBtn, &GameManager::GetLifePoint);
  Bind(useLifePointBtn, &GameManager::UseLifePoint);

  // Connected last, so no signal reaches a handler before the counts, the mode and the slots are
  // set.
  SubscribeExternal();
}

// The signals this component listens to, in this order. The owners of the
// commented ones are other subsystems; each is connected here, to the handler
// named beside it, when its owner class exists.
//   HealthManager::OnPlayerDead            → OnPlayerDeadProcess (connected)
//   PlayerController::OnHideInBed          → OnHideInBedProcess (connected)
//   PlayerController::OnGetOutBed          → OnGetOutBedProcess (connected)
//   PlayerController::OnSetStandstate      → OnSetStandstateProcess (connected)
//   PlayerController::OnSetCrouchstate     → OnSetCrouchstateProcess (connected)
//   PlayerController::OnRaycastItem        → OnRaycastItemProcess (connected)
//   PlayerController::OnShowItemName       → OnShowItemNameProcess (connected)
//   ItemBase::OnPickUpItem                 → OnPickUpItemProcess (connected)
//   ItemBase::OnDropItem                   → OnDropItemProcess (connected)
//   SliderJoystickSize::OnSetJoystickSize  → OnSetJoystickSizeProcess (connected)
//   GameManager::GetLifePointSuccessed     → GetLifePointSuccessedProcess (connected)
//   HintItemInfo::OnShowLocationView       → OnShowLocationViewProcess (connected)
//   EndBetaCutScene::OnEndingCutScene      → OnEndingCutSceneProcess (connected)
//   CheatingItem::OnPlayCutSceneGameOver   → OnPlayCutSceneGameOverProcess (connected)
// All are withdrawn in OnDestroyed (m_subs).
void GameManager::SubscribeExternal() {
  m_subs.Add(HealthManager::OnPlayerDead, [this] { OnPlayerDeadProcess(); });
  m_subs.Add(PlayerController::OnHideInBed, [this] { OnHideInBedProcess(); });
  m_subs.Add(PlayerController::OnGetOutBed, [this] { OnGetOutBedProcess(); });
  m_subs.Add(PlayerController::OnSetStandstate, [this] { OnSetStandstateProcess(); });
  m_subs.Add(PlayerController::OnSetCrouchstate, [this] { OnSetCrouchstateProcess(); });
  m_subs.Add(PlayerController::OnRaycastItem, [this](const std::string& tag) { OnRaycastItemProcess(tag); });
  m_subs.Add(PlayerController::OnShowItemName, [this](const std::string& name) { OnShowItemNameProcess(name); });
  m_subs.Add(ItemBase::OnPickUpItem, [this] { OnPickUpItemProcess(); });
  m_subs.Add(ItemBase::OnDropItem, [this] { OnDropItemProcess(); });
  // The class listens to its own signal, so a grant from the settings popup takes the same path as
  // a click on the get button.
  m_subs.Add(GetLifePointSuccessed, [this] { GetLifePointSuccessedProcess(); });
  m_subs.Add(SliderJoystickSize::OnSetJoystickSize, [this](float size) { OnSetJoystickSizeProcess(size); });
  m_subs.Add(CheatingItem::OnPlayCutSceneGameOver, [this] { OnPlayCutSceneGameOverProcess(); });
  m_subs.Add(EndBetaCutScene::OnEndingCutScene, [this] { OnEndingCutSceneProcess(); });
  m_subs.Add(HintItemInfo::OnShowLocationView, [this] { OnShowLocationViewProcess(); });
}

// Clicks join the signals in m_subs and are withdrawn together with them. An unset button is
// skipped.
void GameManager::Bind(const wm::Ref<wm::Button>& button, void (GameManager::*action)()) {
  if (auto* b = button.Get()) m_subs.Add(b->onClick, [this, action] { (this->*action)(); });
}

// Clears both lists first, so a second call does not enter slots twice. The lists hold references,
// not bare pointers, because a slot may be destroyed before it is drawn; GetSlotItemRamdom relies
// on such a slot reading null.
void GameManager::CollectItemSlots() {
  LstPointItemHide.clear();
  LstPointItemVisiable.clear();
  auto* root = ItemPointObject.Get();
  if (!root) return;
  auto collect = [](wm::GameObject* list, std::vector<wm::Ref<wm::GameObject>>& into) {
    if (!list) return;
    for (auto& child : list->Children()) into.emplace_back(child.get());
  };
  // Logged but not fatal: collect leaves its list empty when it is handed null.
  if (root->ChildCount() < 2)
    wm::Log::Error("GameManager: ItemPointObject '{}' needs two children (hidden and visible item slots)", root->Path());
  collect(root->Child(0), LstPointItemHide);
  collect(root->Child(1), LstPointItemVisiable);
}

void GameManager::OnEnabled() { ResetJoystick(); }

// First fill of the labels; later changes to the counts refresh them in UseLifePoint and
// GetLifePointSuccessedProcess.
void GameManager::OnFirstFrame() { RefreshDisplayLifePoint(); }

void GameManager::OnFrame() {
  // Written every frame, so a time scale set elsewhere lasts only until the next one. To stop or
  // start time, change isGamePause.
  wm::Time::SetTimeScale(isGamePause ? 0.0f : 1.0f);

  // The number of grants left changes with a grant or a loaded record, so both buttons follow it
  // each frame.
  bool canGrant = requestGetLifePointCount > 0;
  if (auto* b = getLifePointBtn.Get()) b->interactable = canGrant;
  if (auto* b = getLifePointBtnInPause.Get()) b->interactable = canGrant;

  float dt = wm::Time::DeltaTime();
  // A player sees the frame rate only when asked for in the settings.
  if (wm::Label* fps = FPSText.Get())
    fps->GetGameObject().SetActive(TesterKey::allowed || ComfortSettings::Flag(ControlPrefs::ShowFrameRate, false));
  // While paused the read-out keeps its last value instead of decaying toward
  // an endless frame rate.
  if (dt > 0) {
    // Each frame moves the average a tenth of the way to the new frame time. It starts at 0, so
    // the read-out begins too high: with steady 0.02 s frames the first value is 0.002 s, about
    // 500 shown, and it then sinks toward 50.
    deltaTime += (dt - deltaTime) * 0.1f;
    SetText(FPSText, fmt::format("{}", static_cast<long>(std::ceil(1.0f / deltaTime))));
  }

  // Game time, which stands still during a pause, so pauses do not add to the score.
  scoreTime += dt;
  SetText(scoreTimeTxt, FormatPlayTime(scoreTime));
}

void GameManager::OnLateFrame() {
  // Compares with the last announced state, so a pause begun and ended between two late steps
  // raises nothing. The old flag is updated before the signal; if a listener changes isGamePause,
  // that change is announced in the next late step.
  if (isGamePause && !isGamePauseOld) {
    isGamePauseOld = true;
    OnGamePause.Raise();
  } else if (!isGamePause && isGamePauseOld) {
    isGamePauseOld = false;
    OnGameUnPause.Raise();
  }
}

void GameManager::OnDestroyed() {
  // The signals are static and outlive the scene; a handler left connected would run on a
  // destroyed component.
  m_subs.Reset();
}

// ---------------------------------------------------------------------------
// Screens and buttons

void GameManager::ResetJoystick() {
  // Called whenever the play interface comes back, so a direction held before it was hidden does
  // not carry over.
  if (auto* j = leftJoyStick.Get()) j->ResetInput();
}

// HintUI, PopupConfirm, ThanksKiu and cutSceneGameover are not touched and start as the scene has
// them.
void GameManager::InitUI() {
  Show(GameUI, true);
  ResetJoystick();
  Show(DeadUI, false);
  Show(EndGameUI, false);
  Show(PauseGameUI, false);
  // The time scale is global, so a scene entered from a paused one would otherwise start frozen
  // until the first OnFrame.
  wm::Time::SetTimeScale(1);
}

void GameManager::ShowPauseGameUI() {
  Show(PauseGameUI, true);
  // The help line would show through the pause screen under its title.
  if (auto* label = helperTxt.Get(); label && label->GetGameObject().Parent()) label->GetGameObject().Parent()->SetActive(false);
  // Sets the flag only: time stops at the next OnFrame, and OnGamePause follows in the late step.
  isGamePause = true;
}

void GameManager::ShowPopupConfirmUI(bool isShow) { Show(PopupConfirm, isShow); }

void GameManager::ShowHintUI() {
  isGamePause = true;
  Show(GameUI, false);
  Show(HintUI, true);
  // Raised after the panel is switched on, so listeners find it active.
  OnShowHintUI.Raise();
}

// The common way back to play from the pause, hint and death screens, so it closes all three
// whichever was open. It leaves isPlayerDead alone; UseLifePoint clears that before calling here.
void GameManager::ResumeGame() {
  isGamePause = false;
  Show(PauseGameUI, false);
  Show(DeadUI, false);
  Show(GameUI, true);
  ResetJoystick();
  Show(HintUI, false);
}

void GameManager::QuitToMainMenu(bool isSaveGame) {
  // Saving comes before the load, while the objects of this scene still exist.
  if (isSaveGame && isSceneGameplay) {
    if (auto* save = SaveLoadGameHandle::Instance()) save->SaveGame();
  }
  // The main menu is part of the outdoor scene, hence this name and not name_MainMenu.
  if (auto* loader = LoadScene::Instance()) loader->Load(GameConstant::name_outdoor);
}

void GameManager::ShowHelpTextProcess(const std::string& content, float time) {
  auto* label = helperTxt.Get();
  if (!label) return;
  label->text = LanguageManager::Instance().GetResourceByKey(content);
  // A label without a parent serves as its own box.
  wm::GameObject& box = label->GetGameObject().Parent() ? *label->GetGameObject().Parent() : label->GetGameObject();
  box.SetActive(true);
  // Every text's hide stands: a newer text does not cancel an older one's, so the box goes
  // when the earliest pending hide comes due.
  wm::Ref<wm::GameObject> boxRef(&box);
  // Holds a reference, so nothing happens if the box is gone by then. Example: a text shown at 0 s
  // for 5 s and another at 3 s for 5 s; the box closes at 5 s, and the second text was visible for
  // 2 s.
  Invoke("disableHelpText", time, [boxRef] { Show(boxRef, false); });
}

// Callers must be ready for null, which means an unknown mode or a list that has run out.
wm::GameObject* GameManager::GetSlotItemRamdom(ItemVisiableModeEnum modeLevel) {
  std::vector<wm::Ref<wm::GameObject>>* list = nullptr;
  if (modeLevel == ItemVisiableModeEnum::Hide) list = &LstPointItemHide;
  else if (modeLevel == ItemVisiableModeEnum::Visiable) list = &LstPointItemVisiable;
  if (!list) return nullptr;
  // Slots destroyed since creation are dropped as they are drawn, so a list of
  // only destroyed slots ends with none instead of drawing forever.
  while (!list->empty()) {
    // Each draw advances rdSystem, so with a fixed seed the slots handed out also depend on the
    // order in which callers ask.
    int index = rdSystem.Range(0, static_cast<int>(list->size()));
    wm::GameObject* slot = (*list)[index].Get();
    // Removed before the null test, so every round shortens the list, even when the slot was
    // already destroyed.
    list->erase(list->begin() + index);
    if (slot) return slot;
  }
  return nullptr;
}

void GameManager::SetJoystickScale(float size) {
  if (auto* j = leftJoyStick.Get()) {
    // Maps the setting to a scale: 0 gives 0.8, 0.6 gives 1.0 and 1 gives about 1.13.
    float s = size / 3.0f + 0.8f;
    j->GetTransform().SetLocalScale({s, s, 1});
  }
}

// ---------------------------------------------------------------------------
// Life points and game over

void GameManager::ShowDeadUI() {
  wm::Log::Info("Death screen");
  Show(GameUI, false);
  Show(PauseGameUI, false);
  Show(EndGameUI, false);
  if (lifePoint > 0) {
    Show(useLifePointBtn, true);
    Show(getLifePointBtn, false);
  } else if (requestGetLifePointCount > 0) {
    Show(useLifePointBtn, false);
    Show(getLifePointBtn, true);
  } else {
    // Returns before DeadUI is switched on, because the cutscene takes the place of the death
    // screen.
    ShowCutSceneGameOver();
    return;
  }
  Show(DeadUI, true);
}

// Clearing the preference alone would not last, since the next OnSave sets it to 1 again; the save
// handler is therefore told that the run has ended too.
void GameManager::EndRun(const char* how) {
  Prefs::SetInt(K::HasSaveGame, 0);
  if (auto* save = SaveLoadGameHandle::Instance()) save->EndRun(how);
}

void GameManager::ShowCutSceneGameOver() {
  wm::Log::Info("Game over: the kill cutscene plays");
  // Done before the cutscene starts, so leaving the game while it plays does not bring the
  // continue back.
  EndRun("game over");
  // Calling an empty std::function throws, so the hook is tested first.
  if (auto& stop = GameHooks::Get().stopAllMusic) stop();
  Show(DeadUI, false);
  if (wm::GameObject* player = GetWorld().FindWithTag("Player")) player->SetActive(false);
  Show(cutSceneGameover, true);
}

void GameManager::ShowEndGameUI() {
  wm::Log::Info("End-of-game screen");
  Show(cutSceneGameover, false);
  Prefs::SetInt(K::HasSaveGame, 0);
  Show(GameUI, false);
  Show(DeadUI, false);
  Show(EndGameUI, true);
  Show(PauseGameUI, false);
  isGamePause = true;
}

void GameManager::UseLifePoint() {
  // Keeps the count from going below zero, for instance on a second click.
  if (lifePoint <= 0) return;
  AnalyticsTracking::TrackEvent(GameConstant::Continue);
  lifePoint -= 1;
  wm::Log::Info("A life point is used ({} left)", lifePoint);
  // Listeners run with the point already taken but isPlayerDead still true.
  OnUseLifePoint.Raise();
  Show(GameUI, true);
  ResetJoystick();
  isPlayerDead = false;
  RefreshDisplayLifePoint();
  ResumeGame();
}

// Only raises the signal; GetLifePointSuccessedProcess does the counting.
void GameManager::GetLifePoint() { GetLifePointSuccessed.Raise(); }

void GameManager::GetLifePointSuccessedProcess() {
  lifePoint += 1;
  // A dead player spends the new point at once. Example: with 0 points and 2 of 3 grants left, the
  // points go 0, 1, 0, the player is revived, and the grants drop to 1.
  if (isPlayerDead) UseLifePoint();
  // A grant from the settings popup also arrives here; the count of grants
  // left never goes below zero.
  if (requestGetLifePointCount > 0) requestGetLifePointCount -= 1;
  // UseLifePoint may already have refreshed the labels, but before the grant was counted, so they
  // are written again.
  RefreshDisplayLifePoint();
}

void GameManager::RefreshDisplayLifePoint() {
  // The count may exceed the shown maximum: five points read 5/3.
  std::string count = fmt::format("{}: {}/{}", LanguageManager::Instance().GetResourceByKey("LifePoint"), lifePoint, kShownMaxLifePoints);
  SetText(lifePointTxt, count);
  SetText(lifePointInPauseUI, count);
  std::string caption = LanguageManager::Instance().GetResourceByKey("Continue");
  // With a maximum of 3 and 2 grants left, "(2/3)" follows the caption; with a maximum of 8 or
  // more the caption stands alone.
  if (maxRequestGetLifePoint < kUncountedGrants)
    caption = fmt::format("{} ({}/{})", caption, requestGetLifePointCount, maxRequestGetLifePoint);
  SetText(btnGetPointText, caption);
}

// ---------------------------------------------------------------------------
// Other subsystems' signals

void GameManager::OnPlayerDeadProcess() {
  wm::Log::Info("The player is dead");
  // From here until UseLifePoint clears it, any grant is spent at once on a revival.
  isPlayerDead = true;
  Show(GameUI, false);
}

// In bed, getting out is the only posture change offered, so both crouch and stand go.
void GameManager::OnHideInBedProcess() {
  Show(getoutBtn, true);
  Show(hideBtn, false);
  Show(crouchBtn, false);
  Show(standBtn, false);
}

// The player is taken to be standing again, so crouch is offered. The hide button stays off until
// a raycast signal reports a bed.
void GameManager::OnGetOutBedProcess() {
  Show(getoutBtn, false);
  Show(crouchBtn, true);
  Show(standBtn, false);
  // Drop comes back only with something to drop.
  PlayerController* player = PlayerController::Instance.Get();
  Show(dropBtn, player && player->itemCarring.Get());
}

// The button shown is the posture the player can change to, not the present one.
void GameManager::OnSetStandstateProcess() {
  Show(crouchBtn, true);
  Show(standBtn, false);
}

void GameManager::OnSetCrouchstateProcess() {
  Show(crouchBtn, false);
  Show(standBtn, true);
}

void GameManager::OnRaycastItemProcess(const std::string& tag) {
  // Both go first, so a tag not listed below, or an empty one, leaves neither button on.
  Show(useBtn, false);
  Show(hideBtn, false);
  if (tag == "Door" || tag == "Closet" || tag == "Interact") {
    SetText(useOrGrabTxt, LanguageManager::Instance().GetResourceByKey("Use"));
    Show(useBtn, true);
  } else if (tag == "Bed") {
    SetText(useOrGrabTxt, LanguageManager::Instance().GetResourceByKey("Use"));
    // A bed has its own button but shares the caption text with the use button.
    Show(hideBtn, true);
  } else if (tag == "Item") {
    SetText(useOrGrabTxt, LanguageManager::Instance().GetResourceByKey("Grab"));
    Show(useBtn, true);
  } else {
    // The name is hidden only when the target is not usable; otherwise it stays until
    // OnShowItemNameProcess replaces it.
    Show(itemNameTxt, false);
  }
}

void GameManager::OnShowItemNameProcess(const std::string& name) {
  // An empty name does not clear the label; hiding it is left to OnRaycastItemProcess.
  if (name.empty()) return;
  SetText(itemNameTxt, name);
  Show(itemNameTxt, true);
}

void GameManager::OnPickUpItemProcess() {
  // Use stays hidden until a raycast signal reports a usable target again.
  Show(useBtn, false);
  Show(dropBtn, true);
}

void GameManager::OnDropItemProcess() { Show(dropBtn, false); }

void GameManager::OnSetJoystickSizeProcess(float size) { SetJoystickScale(size); }

// The hint screen paused the game; resuming closes it and lets time run.
void GameManager::OnShowLocationViewProcess() { ResumeGame(); }

void GameManager::OnEndingCutSceneProcess() {
  // Ends the run before the closing panel appears, so the finished story cannot be continued from
  // the menu.
  EndRun("the ending");
  isGamePause = true;
  GameHooks& hooks = GameHooks::Get();
  if (hooks.pauseAllSound) hooks.pauseAllSound();
  Show(ThanksKiu, true);
  AnalyticsTracking::TrackEvent(GameConstant::FinishGame);
  // Reports the play time up to this moment, under the mode read at creation. The pause set above
  // keeps scoreTime from growing behind the closing panel.
  GameServicesManager::Instance().ReportScore(static_cast<int>(currentGameMode), PlayTimeScore(scoreTime));
}

void GameManager::OnPlayCutSceneGameOverProcess() { ShowCutSceneGameOver(); }

// ---------------------------------------------------------------------------
// Save record

std::optional<SaveRecord> GameManager::OnSave() {
  Prefs::SetInt(K::HasSaveGame, 1);
  // Life points go to the preferences, where OnCreated reads them, and not into the record, so
  // OnLoad has none to restore.
  Prefs::SetInt(K::LifePoint, lifePoint);
  SaveRecord record;
  record.Set("ScoreTime", scoreTime);
  record.Set(K::RequestGetLifePointCount, requestGetLifePointCount);
  return record;
}

void GameManager::OnLoad() {
  auto record = ISaveRecordSource::Fetch(GetKey());
  // Without a record the values from OnCreated stay, including the full number of grants. Each
  // field is also optional, so a record that lacks one leaves that value as it was.
  if (!record) return;
  if (auto t = record->GetFloat("ScoreTime")) scoreTime = *t;
  // Only the grants left are restored; the maximum comes from the mode at creation.
  if (auto n = record->GetInt(K::RequestGetLifePointCount)) requestGetLifePointCount = *n;
}
