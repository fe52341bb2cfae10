/*
 * Names the popup templates by path, so the spelling of each value, UIHightScore included, must
 * match its file under assets/resources.
 */
#pragma once
// Resource paths of the popup templates (assets/resources/<path>.json).
struct UIConstants {
  static constexpr const char* UISetting = "Prefabs/UI/UISetting";
  static constexpr const char* UICredits = "Prefabs/UI/UICredits";
  static constexpr const char* UIGameMode = "Prefabs/UI/UIGameMode";
  static constexpr const char* UIPause = "Prefabs/UI/UIPause";
  static constexpr const char* UILanguage = "Prefabs/UI/UILanguage";
  static constexpr const char* UIHightScore = "Prefabs/UI/UIHightScore";
};
