#include <gtest/gtest.h>

#include "engine/game_object.hpp"
#include "engine/world.hpp"
#include "support/game_harness.hpp"

namespace {

struct Box {
  float left, top, right, bottom;
};

Box ScreenBox(const engine::GameObject& object) {
  const engine::Vec2 c = object.ScreenPosition();
  return {c.x - object.size.x / 2.0f, c.y - object.size.y / 2.0f, c.x + object.size.x / 2.0f,
          c.y + object.size.y / 2.0f};
}

bool Overlap(Box a, Box b) { return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom; }

// The praise after a long chain must not hide tiles that are still falling into place, nor
// the score counting up, nor the coins.
TEST(Layout, ThePraiseBadgeKeepsClearOfTheBoardTheScoreAndTheCoins) {
  tarnvelt::test::GameHarness game;
  game.Start();
  game.Step();
  const engine::GameObject* praise = game.World().Find("Canvas/GamePlayPanel/Praise");
  const engine::GameObject* tray = game.World().Find("Canvas/GridHolder/Tray");
  const engine::GameObject* coins = game.World().Find("Canvas/GamePlayPanel/CoinBar");
  ASSERT_TRUE(praise && tray && coins);
  const Box badge = ScreenBox(*praise);
  EXPECT_FALSE(Overlap(badge, ScreenBox(*tray)));
  EXPECT_FALSE(Overlap(badge, ScreenBox(*coins)));
  // The widest score the header shows: five digits and a suffix, about 0.6 em a character.
  const engine::Vec2 score = game.World().Find("Canvas/GamePlayPanel/ScoreText")->ScreenPosition();
  const Box widest{score.x - 6 * 0.6f * 104.0f / 2.0f, score.y - 70.0f, score.x + 6 * 0.6f * 104.0f / 2.0f,
                   score.y + 70.0f};
  EXPECT_FALSE(Overlap(badge, widest));
  EXPECT_GE(badge.left, 0.0f);
  EXPECT_GE(badge.top, 0.0f);
}

}  // namespace
