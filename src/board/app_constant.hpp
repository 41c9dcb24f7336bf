#pragma once

#include <span>
#include <string_view>

namespace tarnvelt {

// The one scene of the game, reloaded only when all progress is erased.
inline constexpr const char* kGamePlayScene = "GamePlay";

// The game's shared switches: run-time flags that live as long as the thread that runs the
// game (a scene reload keeps them; the balancing simulator runs one game per thread at once),
// and the keys of every persistent value in the preference store.
struct AppConstant {
  // Run-time flags.
  static inline thread_local bool isUiActive = false;
  static inline thread_local bool isGameplaySettingPress = false;
  static inline thread_local bool isBlockValPanelActive = false;
  static inline thread_local bool isAdRemoveBlockPanel = false;
  static inline thread_local bool isNewBlockPanelActive = false;
  static inline thread_local bool isNewBlockAddedActive = false;
  static inline thread_local bool isRemoveBlockActive = false;
  static inline thread_local bool isClickAnim = false;
  static inline thread_local bool isMusicEnabled = true;
  static inline thread_local bool isGameplayInterAdShowing = false;
  static inline thread_local bool isAdInGameplay = false;
  static inline thread_local bool isStartBtnAdShowing = false;
  static inline thread_local bool isWatchAdUsingPowerUp = false;
  static inline thread_local bool isRemovingTileFromHigestBlock = false;
  static inline thread_local bool isUserMatching = false;

  // Preference keys. Their texts (and the names' odd spellings) are deliberate: players'
  // saved games are stored under exactly these keys.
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
  // Our own key beside the others: 1 while the player has switched the music off.
  static constexpr std::string_view isMusicMuted = "isMusicMuted";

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
