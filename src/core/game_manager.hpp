#pragma once
// GameManager: runs play in the outdoor and the house scene. It owns the in-game
// interface (panels, action buttons, joystick, touch field, labels), counts the
// play time that is the score, turns the player's and the items' signals into
// button visibility, keeps the item slots, announces pause and resume, and
// handles life points, death, game over and the end of the story.
//
// Other code reaches it through `GameManager::_instance` (reads null once the
// scene is gone). Signals of other subsystems reach it through the *Process
// handlers below, connected in SubscribeExternal().
#include <optional>
#include <string>
#include <vector>

#include "core/game_mode_enum.hpp"
#include "core/item_visiable_mode_enum.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/widgets.hpp"
#include "save/saveable.hpp"

class GameManager : public wm::Component, public ISaveable {
  WM_COMPONENT(GameManager, wm::Component)
 public:
  GameManager();

  // The most recently constructed or created GameManager; never cleared.
  static inline wm::Ref<GameManager> _instance;

  static inline wm::Signal<> OnUseLifePoint;  // a life point was used; the player is revived
  static inline wm::Signal<> OnShowHintUI;
  static inline wm::Signal<> OnGamePause;     // raised in the late step after the pause began
  static inline wm::Signal<> OnGameUnPause;
  // One life point has been granted (by GetLifePoint or the settings popup).
  static inline wm::Signal<> GetLifePointSuccessed;

  // --- configuration (set in the scene) ---
  wm::Ref<wm::Label> HealthText;  // not used
  wm::Ref<wm::Label> lifePointTxt, lifePointInPauseUI, btnGetPointText;
  wm::Ref<wm::GameObject> DeadUI, GameUI, EndGameUI, PauseGameUI, HintUI, PopupConfirm, ThanksKiu;
  wm::Ref<wm::Button> crouchBtn, standBtn, useBtn, hideBtn, getoutBtn, dropBtn;
  wm::Ref<wm::Button> useLifePointBtn, getLifePointBtn, getLifePointBtnInPause;
  wm::Ref<wm::Label> helperTxt;  // its parent object is the help box
  wm::Ref<wm::Label> FPSText, useOrGrabTxt, scoreTimeTxt, itemNameTxt;
  // First child: slots of hidden items; second child: slots of visible items.
  wm::Ref<wm::GameObject> ItemPointObject;
  wm::Ref<wm::GameObject> cutSceneGameover;
  wm::Ref<wm::Joystick> leftJoyStick;
  wm::Ref<wm::TouchField> touchField;

  // --- state ---
  int lifePoint = 0;
  std::vector<wm::Ref<wm::GameObject>> LstPointItemVisiable, LstPointItemHide;  // slots not yet used
  bool isGamePause = false;
  bool isGamePauseOld = false;  // the pause state already announced
  bool isPlayerDead = false;
  float scoreTime = 0;  // play time, seconds
  GameModeEnum currentGameMode = GameModeEnum::Practice;
  bool isOnPlayWithScoreConfig = false;
  int maxRequestGetLifePoint = 0;
  int requestGetLifePointCount = 0;  // grants still allowed in this run
  wm::RandomGenerator rdSystem;      // item-slot choice
  bool isSceneGameplay = false;
  float deltaTime = 0;  // smoothed frame time of the frame-rate read-out

  // --- operations for buttons and other subsystems ---
  void InitUI();
  void ShowPauseGameUI();
  void ShowPopupConfirmUI(bool isShow);
  void ShowHintUI();
  void ResumeGame();
  // Saves first when asked and in the house; then loads the outdoor scene.
  void QuitToMainMenu(bool isSaveGame);
  // Shows the term `content` in the help box and hides it after `time` seconds
  // of game time. A newer text does not cancel an older one's pending hide.
  void ShowHelpTextProcess(const std::string& content, float time);
  // One unused slot of the chosen list, or null; each slot is given out once.
  wm::GameObject* GetSlotItemRamdom(ItemVisiableModeEnum modeLevel);
  void SetJoystickScale(float size);

  // --- life points and game over ---
  void ShowDeadUI();
  void ShowCutSceneGameOver();
  void ShowEndGameUI();
  void UseLifePoint();
  void GetLifePoint();
  void RefreshDisplayLifePoint();
  // The run is lost or finished: nothing of it is saved any more (a continue would undo a game
  // over or replay an ending) and the menu's continue is withdrawn. Until the house loads again.
  void EndRun(const char* how);

  // --- handlers of other subsystems' signals ---
  void OnPlayerDeadProcess();                          // HealthManager.OnPlayerDead
  void OnHideInBedProcess();                           // PlayerController.OnHideInBed
  void OnGetOutBedProcess();                           // PlayerController.OnGetOutBed
  void OnSetStandstateProcess();                       // PlayerController.OnSetStandstate
  void OnSetCrouchstateProcess();                      // PlayerController.OnSetCrouchstate
  void OnRaycastItemProcess(const std::string& tag);   // PlayerController.OnRaycastItem; "" = nothing aimed at
  void OnShowItemNameProcess(const std::string& name); // PlayerController.OnShowItemName
  void OnPickUpItemProcess();                          // ItemBase.OnPickUpItem
  void OnDropItemProcess();                            // ItemBase.OnDropItem
  void OnSetJoystickSizeProcess(float size);           // SliderJoystickSize.OnSetJoystickSize
  void GetLifePointSuccessedProcess();                 // GameManager.GetLifePointSuccessed
  void OnShowLocationViewProcess();                    // HintItemInfo.OnShowLocationView
  void OnEndingCutSceneProcess();                      // EndBetaCutScene.OnEndingCutScene
  void OnPlayCutSceneGameOverProcess();                // CheatingItem.OnPlayCutSceneGameOver

  // --- save record "GameManager": ScoreTime, RequestGetLifePointCount ---
  std::string GetKey() const override { return "GameManager"; }
  std::optional<SaveRecord> OnSave() override;
  void OnLoad() override;

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  // After every per-frame step: announces a change of the pause state once.
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  void CollectItemSlots();
  void SubscribeExternal();
  void Bind(const wm::Ref<wm::Button>& button, void (GameManager::*action)());
  void ResetJoystick();

  wm::Subscriptions m_subs;  // signals and button clicks
};
