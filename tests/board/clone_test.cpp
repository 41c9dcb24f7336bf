// The scene's templates (the tile and the chain's line) are the only objects ever cloned.
// A clone must be a tree of its own: no component in it may still point at the template it
// came from, or a live tile would animate, tint or read the hidden template.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <unordered_set>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/animator.hpp"
#include "engine/draw_order.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/line_segment.hpp"
#include "engine/particle_effect.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "feedback/particle_switches.hpp"
#include "feedback/readable_label.hpp"
#include "feedback/tile_cue.hpp"
#include "support/game_harness.hpp"

namespace {

using engine::Component;
using engine::GameObject;

void ForEachObject(const GameObject& root, const std::function<void(const GameObject&)>& visit) {
  visit(root);
  for (const auto& child : root.Children()) ForEachObject(*child, visit);
}

// The size of a component of one of the templates' classes; 0 for a class not listed here.
template <class... Classes>
std::size_t SizeAmong(const Component& component) {
  std::size_t size = 0;
  ((size = typeid(component) == typeid(Classes) ? sizeof(Classes) : size), ...);
  return size;
}

std::size_t SizeOf(const Component& component) {
  return SizeAmong<tarnvelt::Tile, engine::Image, engine::Text, engine::Animator, engine::ParticleEffect,
                   engine::LineSegment, engine::DrawOrder, tarnvelt::TileCue, tarnvelt::ReadableLabel,
                   tarnvelt::SetParticleEffectColors>(component);
}

// Every address a reference into the template could hold: its objects and its components.
std::unordered_set<std::uintptr_t> AddressesIn(const GameObject& root) {
  std::unordered_set<std::uintptr_t> addresses;
  ForEachObject(root, [&](const GameObject& object) {
    addresses.insert(reinterpret_cast<std::uintptr_t>(&object));
    for (const auto& component : object.Components()) {
      addresses.insert(reinterpret_cast<std::uintptr_t>(component.get()));
      addresses.insert(reinterpret_cast<std::uintptr_t>(dynamic_cast<const void*>(component.get())));
    }
  });
  return addresses;
}

// Reads every pointer-sized word of every component of the clone, so that a reference no
// remapping knows of is found too.
void ExpectNoReferenceBack(const GameObject& original, const GameObject& copy) {
  const std::unordered_set<std::uintptr_t> template_ = AddressesIn(original);
  ForEachObject(copy, [&](const GameObject& object) {
    for (const auto& held : object.Components()) {
      const Component& component = *held;
      const std::size_t size = SizeOf(component);
      ASSERT_NE(size, 0u) << typeid(component).name() << " on " << object.Path()
                          << " is not listed in SizeOf: add its class";
      const auto* bytes = static_cast<const unsigned char*>(dynamic_cast<const void*>(&component));
      for (std::size_t at = 0; at + sizeof(std::uintptr_t) <= size; at += alignof(std::uintptr_t)) {
        std::uintptr_t word = 0;
        std::memcpy(&word, bytes + at, sizeof word);
        EXPECT_EQ(template_.count(word), 0u)
            << typeid(component).name() << " on " << object.Path() << " points into the template (byte " << at << ")";
      }
    }
  });
}

TEST(Clone, EveryReferenceInATileOrLineCloneStaysInsideTheClone) {
  // Where addresses are 32-bit numbers in a heap of a few megabytes (WebAssembly), plain
  // numbers such as clip lengths in ticks fall among them and the scan finds false references.
  if (sizeof(void*) < 8) GTEST_SKIP() << "the word scan needs 64-bit addresses";
#if defined(M_PERTURB)
  // Padding and unwritten bytes of a fresh component would otherwise hold whatever an earlier
  // allocation left there, now and then the address of a template object: fill new memory
  // with a pattern so the scan reads only what the clone wrote. Blocks from glibc's per-thread
  // cache are not filled, so ctest runs these tests with that cache off.
  mallopt(M_PERTURB, 0xa5);
#endif
  tarnvelt::test::GameHarness game;
  game.SetNormalPlay();
  game.Start();
  game.Step();
  tarnvelt::GridHolder& grid = game.Grid();
  ASSERT_NE(grid.blockPrefab, nullptr);
  ASSERT_NE(grid.line, nullptr);
  for (GameObject* templ : {grid.blockPrefab, grid.line}) {
    const GameObject& copy = game.World().Clone(*templ, grid.tileParent);
    ExpectNoReferenceBack(*templ, copy);
  }
  // The board's own tiles were cloned when the scene was built.
  for (const tarnvelt::Tile* tile : grid.tiles) ExpectNoReferenceBack(*grid.blockPrefab, tile->Object());
}

}  // namespace
