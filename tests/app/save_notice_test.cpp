#include "screens/save_notice.hpp"

#include <gtest/gtest.h>

#include "backends/store/sqlite_preference_store.hpp"
#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "support/boards.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

bool NoticeShown(test::GameHarness& game) {
  engine::GameObject* notice = game.World().Find("Canvas/SaveNotice");
  return notice && notice->ActiveInHierarchy();
}

// Shown only when the store cannot keep what is set, once, for a few seconds; the saved game
// it read is on the board all the same.
TEST(SaveNotice, SaysOnceThatProgressWillNotBeSavedWhenTheStoreCannotWrite) {
  const std::vector<engine::BigInteger> board = test::ColumnsBoard({{2, 4, 8, 16, 32, 64, 128, 256}});
  {
    test::GameHarness saving;
    saving.SaveGame(board, "10");
    saving.Start();
    saving.Step();
    EXPECT_FALSE(NoticeShown(saving));
  }
  backends::UnsavedPreferenceStore unsaved;
  {
    test::GameHarness game(unsaved);
    game.SaveGame(board, "10");
    game.Start();
    game.Step();
    EXPECT_TRUE(NoticeShown(game));
    EXPECT_EQ(game.Values(), board);
    game.StepSeconds(SaveNotice::kShownSeconds - 0.1);
    EXPECT_TRUE(NoticeShown(game));
    game.StepSeconds(0.2);
    EXPECT_FALSE(NoticeShown(game));
  }
  test::GameHarness again(unsaved);
  again.Start();
  again.Step();
  EXPECT_FALSE(NoticeShown(again)) << "said once per run";
}

}  // namespace
}  // namespace tarnvelt
