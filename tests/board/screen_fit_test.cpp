/*
 * Checks two pieces of on-screen behaviour in a headless game: how the canvas is fitted to the
 * screen, and how a particle effect is tinted and timed. Each test starts its own harness and
 * steps it before looking at the world. The second builds its own small object tree, then shows
 * the effect three times, changing the tile's colour before each showing.
 */
#include <gtest/gtest.h>

#include "board/grid_holder.hpp"
#include "engine/canvas_scaler.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/particle_effect.hpp"
#include "engine/world.hpp"
#include "feedback/particle_switches.hpp"
#include "feedback/resulotion_manager.hpp"
#include "support/game_harness.hpp"

namespace tarnvelt {
namespace {

TEST(ScreenFit, OneInterfaceUnitIsOneScreenPixelAndTheLinesStartAtTheCorner) {
  test::GameHarness game;
  // Set before Start, so the game never runs at another size.
  game.Backend().platform.SetScreenSize({1080.0f, 2400.0f});
  game.Start();
  game.Step();

  engine::GameObject* canvas = game.World().Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  auto* fit = canvas->GetComponent<ResulotionManager>();
  ASSERT_NE(fit, nullptr);
  ASSERT_NE(fit->line, nullptr);
  // Half the screen left of and below the centre: -1080 / 2 = -540 and -2400 / 2 = -1200.
  EXPECT_FLOAT_EQ(fit->line->position.x, -540.0f);
  EXPECT_FLOAT_EQ(fit->line->position.y, -1200.0f);
  EXPECT_FLOAT_EQ(fit->line->position.z, 0.0f);
  auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
  EXPECT_FLOAT_EQ(scaler->referenceResolution.x, 1080.0f);
  EXPECT_FLOAT_EQ(scaler->referenceResolution.y, 2400.0f);
  EXPECT_FLOAT_EQ(game.World().CanvasScale(), 1.0f);
}

TEST(ParticleSwitches, AnEffectShownAgainTakesItsTilesNewColourAndHidesAfterItsTimeIfItHasOne) {
  test::GameHarness game;
  game.Start();
  game.Step();
  engine::World& world = game.World();
  engine::GameObject& host = world.CreateObject("Host");
  engine::GameObject& tileObject = world.CreateObject("TileImage", &host);
  auto& tileImage = tileObject.AddComponent<engine::Image>();
  engine::GameObject& effectObject = world.CreateObject("Effect", &host);
  auto& tint = effectObject.AddComponent<SetParticleEffectColors>();
  tint.tile = &tileImage;
  tint.time = 0.5f;
  auto& effect = effectObject.AddComponent<engine::ParticleEffect>();
  // Hidden first, so that each later SetActive(true) is a real change from hidden to shown.
  effectObject.SetActive(false);
  game.Step();

  tileImage.color = engine::Color::FromRgb(0x112233);
  effectObject.SetActive(true);
  // No frame has run since the activation, so the tint must be applied within SetActive itself.
  EXPECT_EQ(effect.startColor, tileImage.color);
  game.StepSeconds(0.45);
  EXPECT_TRUE(effectObject.ActiveSelf());
  // 0.45 + 0.1 = 0.55 seconds shown, just past the 0.5 set above.
  game.StepSeconds(0.1);
  EXPECT_FALSE(effectObject.ActiveSelf());

  tileImage.color = engine::Color::FromRgb(0x445566);
  effectObject.SetActive(true);
  EXPECT_EQ(effect.startColor, engine::Color::FromRgb(0x445566));
  // The count starts anew with each showing.
  game.StepSeconds(0.55);
  EXPECT_FALSE(effectObject.ActiveSelf());

  // Without a time it stays until hidden, and is tinted each time all the same.
  tint.time = 0.0f;
  tileImage.color = engine::Color::FromRgb(0x778899);
  effectObject.SetActive(true);
  EXPECT_EQ(effect.startColor, engine::Color::FromRgb(0x778899));
  // Ten times the earlier limit.
  game.StepSeconds(5.0);
  EXPECT_TRUE(effectObject.ActiveSelf());
}

}  // namespace
}  // namespace tarnvelt
