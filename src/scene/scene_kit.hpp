#pragma once

#include <string_view>

#include "engine/math.hpp"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
class World;
}  // namespace engine

// Small builders the scene uses for its objects: layout positions are in layout units
// relative to the parent, y up; sizes in layout units.
namespace tarnvelt::scene {

inline constexpr float kTileSize = 160.0f;
inline constexpr engine::Color kBackground = engine::Color::FromRgb(0x1b1f3b);
inline constexpr engine::Color kCard = engine::Color::FromRgb(0x2b3060);
inline constexpr engine::Color kWhite = engine::Color::FromRgb(0xffffff);
inline constexpr engine::Color kGold = engine::Color::FromRgb(0xffd23f);
inline constexpr engine::Color kGreen = engine::Color::FromRgb(0x4cb944);
inline constexpr engine::Color kBlue = engine::Color::FromRgb(0x2e86de);
inline constexpr engine::Color kRed = engine::Color::FromRgb(0xf25f5c);
inline constexpr engine::Color kSoft = engine::Color{1.0f, 1.0f, 1.0f, 0.12f};
// The tray the tiles sit on, a shade above the background.
inline constexpr engine::Color kTray = engine::Color::FromRgb(0x252a55);
// Secondary lines on cards.
inline constexpr engine::Color kMuted = engine::Color::FromRgb(0xc3c8f0);
// Behind a modal card: the background's own hue, so the board shows through dimmed, not grey.
inline constexpr engine::Color kDim = engine::Color{0.04f, 0.05f, 0.13f, 0.78f};

engine::GameObject& Child(engine::World& world, engine::GameObject& parent, const char* name,
                          engine::Vec3 position = {}, engine::Vec2 size = {100.0f, 100.0f});
engine::Text& Label(engine::World& world, engine::GameObject& parent, const char* name, engine::Vec3 position,
                    float fontSize, engine::Vec2 size, std::string_view text = "");
engine::Image& Picture(engine::World& world, engine::GameObject& parent, const char* name, engine::Vec3 position,
                       engine::Vec2 size, engine::Color color, std::string_view sprite = "", float cornerRadius = 0.0f);
// A rounded button with a caption and an optional icon left of it; named after the
// operation it calls.
engine::Button& ButtonObject(engine::World& world, engine::GameObject& parent, const char* name,
                             std::string_view caption, engine::Vec3 position, engine::Vec2 size, engine::Color color,
                             std::string_view icon = "");
// A stored price shown on a button in [centreX − width/2, centreX + width/2] (layout units from
// the button's centre): the number, then a coin.
void PriceTagOn(engine::World& world, engine::GameObject& button, std::string_view key, float centreX, float width);
// A block as the board draws it: a tile-coloured square with its short form.
engine::Text& Block(engine::World& world, engine::GameObject& parent, const char* name, engine::Vec3 position,
                    float size, engine::Image** image);
// A modal panel: a dim full-screen layer with a card for its content.
engine::GameObject& ModalPanelObject(engine::World& world, engine::GameObject& canvas, const char* name,
                                     engine::Vec2 cardSize);
// Clips for a panel's triggers: the first pops it in and calls `entryEnd` when done, a
// trigger named "Back", "Close" or "Out" fades out, "In" fades in, every other is an idle clip
// that shows nothing.
engine::Animator& PanelAnimator(engine::GameObject& panel, std::initializer_list<const char*> triggers,
                                const char* entryEnd);

}  // namespace tarnvelt::scene
