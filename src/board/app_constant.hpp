#pragma once

#include <span>
#include <string_view>

namespace tarnvelt {

// The one scene of the game, reloaded only when all progress is erased.
inline constexpr const char* kGamePlayScene = "GamePlay";

// The game's shared switches: run-time flags that live for the whole process (a scene reload
// keeps them), and the keys of every persistent value in the preference store.
struct AppConstant {
  // Run-time flags.
  static inline bool isUiActive = false;
  static inline bool isGameplaySettingPress = false;
  static inline bool isBlockValPanelActive = false;
  static inline bool isAdRemoveBlockPanel = false;
  static inline bool isNewBlockPanelActive = false;
  static inline bool isNewBlockAddedActive = false;
  static inline bool isRemoveBlockActive = false;
  static inline bool isClickAnim = false;
  static inline bool isMusicEnabled = true;
  static inline bool isGameplayInterAdShowing = false;
  static inline bool isAdInGameplay = false;
  static inline bool isStartBtnAdShowing = false;
  static inline bool isWatchAdUsingPowerUp = false;
  static inline bool isRemovingTileFromHigestBlock = false;
  static inline bool isUserMatching = false;

  // Preference keys.
  static constexpr std::string_view isSoundEnable = "isSoundEnabled";
  static constexpr std::string_view isVibrationEnable = "isVibrationEnded";
  static constexpr std::string_view isCurrTutorialEnded = "isCurrentTutorialEnded";
  static constexpr std::string_view isStartTutorial = "isStartTutorial";
  static constexpr std::string_view gameCoinsCount = "gameCoinsCount";
  static constexpr std::string_view isStartFromZero = "isStartFromZero";
  static constexpr std::string_view saveTilesNum = "saveTileNumbers";
  static constexpr std::string_view minValuePowCnt = "minValueOfPowerCount";
  static constexpr std::string_view maxValePowCount = "maxvalueOfPowerCount";
  static constexpr std::string_view tempKingValue = "tempKingValue";
  static constexpr std::string_view tempSumValue = "tempSumValue";
  static constexpr std::string_view tempUIPanelCount = "tempUiPanelCount";
  static constexpr std::string_view currentGameScore = "currentGameScore";
  static constexpr std::string_view playerName = "playerName";
  static constexpr std::string_view swipeValue = "SwipeValue";
  static constexpr std::string_view smashValue = "SmashValue";

  // A fresh process's flags; tests that run several games in one process start from here.
  static void ResetRunTimeFlags();

  struct Flag {
    std::string_view name;
    bool* value;
  };
  // Every run-time flag by name, for the automation driver and tests.
  static std::span<const Flag> Flags();
};

}  // namespace tarnvelt
