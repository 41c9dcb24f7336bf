/*
 * Makes the basic pieces that the scene's builders put together: labels, pictures, buttons, number
 * blocks, dimmed panels and their animators. Each visible piece starts in Child, which creates the
 * object under its parent, and then gets its components. Most functions return the component, so a
 * caller can still change colour, weight or alignment, or reach the object through it. Buttons
 * come back unbound, and modal panels come back hidden.
 */
#include "scene/scene_kit.hpp"

#include <string>

#include "engine/animator.hpp"
#include "engine/button.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/text.hpp"
#include "engine/world.hpp"
#include "feedback/readable_label.hpp"
#include "screens/price_tag.hpp"

namespace tarnvelt::scene {

using engine::GameObject;
using engine::World;

GameObject& Child(World& world, GameObject& parent, const char* name, engine::Vec3 position, engine::Vec2 size) {
  GameObject& object = world.CreateObject(name, &parent);
  object.position = position;
  object.size = size;
  return object;
}

engine::Text& Label(World& world, GameObject& parent, const char* name, engine::Vec3 position, float fontSize,
                    engine::Vec2 size, std::string_view text) {
  GameObject& object = Child(world, parent, name, position, size);
  auto& label = object.AddComponent<engine::Text>();
  label.fontSize = fontSize;
  label.bold = true;
  label.color = kWhite;
  label.SetText(std::string(text));
  return label;
}

// With an empty sprite name this is a plain coloured shape, and a corner radius of half its side
// makes a square one round.
engine::Image& Picture(World& world, GameObject& parent, const char* name, engine::Vec3 position, engine::Vec2 size,
                       engine::Color color, std::string_view sprite, float cornerRadius) {
  GameObject& object = Child(world, parent, name, position, size);
  auto& image = object.AddComponent<engine::Image>();
  image.color = color;
  image.sprite = std::string(sprite);
  image.cornerRadius = cornerRadius;
  return image;
}

engine::Button& ButtonObject(World& world, GameObject& parent, const char* name, std::string_view caption,
                             engine::Vec3 position, engine::Vec2 size, engine::Color color, std::string_view icon) {
  GameObject& object = Child(world, parent, name, position, size);
  auto& image = object.AddComponent<engine::Image>();
  image.color = color;
  image.cornerRadius = size.y / 2.0f;
  auto& button = object.AddComponent<engine::Button>();
  // A close button is what the back key presses.
  button.backKey = std::string_view(name) == "CloseBtn";
  // With both, the icon sits at the left end and the caption is centred in the rest.
  float captionLeft = -size.x / 2.0f + size.y * 0.35f;
  const float captionRight = size.x / 2.0f - size.y * 0.35f;
  if (!icon.empty()) {
    const float iconSize = size.y * 0.58f;
    const float iconX = caption.empty() ? 0.0f : -size.x / 2.0f + size.y * 0.52f;
    Picture(world, object, "Icon", {iconX, 0.0f, 0.0f}, {iconSize, iconSize}, kWhite, icon);
    // The caption gets what lies between the icon and the right margin. A 560 by 130 button has an
    // icon 75.4 wide at -212.4, so the caption runs from -161.7 to 234.5 and is centred at 36.4.
    // Without an icon the margins are equal and the centre is 0.
    captionLeft = iconX + iconSize / 2.0f + size.y * 0.1f;
  }
  if (!caption.empty()) {
    Label(world, object, "Text", {(captionLeft + captionRight) / 2.0f, 0.0f, 0.0f}, size.y * 0.38f,
          {captionRight - captionLeft, size.y}, caption);
  }
  return button;
}

// The coin fills the right end of the given width and the price ends just before it. At height
// 130, centre 139.5 and width 150, the coin is 46.8 wide at 191.1, and the price has 95.4 with a
// gap of 7.8.
void PriceTagOn(World& world, GameObject& button, std::string_view key, float centreX, float width) {
  const float height = button.size.y;
  const float coin = height * 0.36f;
  const float coinX = centreX + width / 2.0f - coin / 2.0f;
  Picture(world, button, "PriceCoin", {coinX, 0.0f, 0.0f}, {coin, coin}, kWhite, "coin");
  const float room = width - coin - height * 0.06f;
  engine::Text& price = Label(world, button, "Price", {centreX - width / 2.0f + room / 2.0f, 0.0f, 0.0f},
                              height * 0.36f, {room, height});
  price.alignment = engine::TextAlignment::Right;
  auto& tag = button.AddComponent<PriceTag>();
  tag.text = &price;
  tag.key = std::string(key);
}

engine::Text& Block(World& world, GameObject& parent, const char* name, engine::Vec3 position, float size,
                    engine::Image** image) {
  engine::Image& face = Picture(world, parent, name, position, {size, size}, kSoft, "", size * 0.18f);
  // `image` may be null when the caller needs only the number's label.
  if (image) *image = &face;
  engine::Text& label = Label(world, face.Object(), "Text", {}, size * 0.4f, {size, size});
  // Tinted with a value's colour, the block writes its number as a tile would.
  auto& readable = face.Object().AddComponent<ReadableLabel>();
  readable.face = &face;
  readable.text = &label;
  return label;
}

// Contents are placed under this full-screen object, not under the card, so their heights count
// from the screen's centre. The card is centred at 40: one 900 high reaches from -410 to 490.
GameObject& ModalPanelObject(World& world, GameObject& canvas, const char* name, engine::Vec2 cardSize) {
  GameObject& object = Child(world, canvas, name, {}, {1080.0f, 1920.0f});
  object.AddComponent<engine::Image>().color = kDim;
  Picture(world, object, "Card", {0.0f, 40.0f, 0.0f}, cardSize, kCard, "", 56.0f);
  object.SetActive(false);
  return object;
}

// The order of the triggers matters: the first becomes the pop-in entrance whatever its name, and
// the rest are chosen by name. {"Show", "In", "Out", "Back"} gives a pop, a fade in and two fades
// out.
engine::Animator& PanelAnimator(GameObject& panel, std::initializer_list<const char*> triggers, const char* entryEnd) {
  auto& animator = panel.AddComponent<engine::Animator>();
  using Visual = engine::Animator::Visual;
  bool first = true;
  for (const char* trigger : triggers) {
    std::string name = trigger;
    if (first) {
      // Only the entrance carries the callback name; a null one becomes an empty string, since a
      // std::string cannot be made from null.
      animator.clips.push_back({name, 0.35, Visual::Pop, false, entryEnd ? entryEnd : ""});
    } else if (name == "Back" || name == "Close" || name == "Out") {
      animator.clips.push_back({name, 0.5, Visual::FadeOut, false, ""});
    } else if (name == "In") {
      animator.clips.push_back({name, 0.35, Visual::FadeIn, false, ""});
    } else {
      // An idle clip that shows nothing plays once: looping, it would keep a still screen
      // running frames for nothing.
      animator.clips.push_back({name, 1.2, Visual::None, false, ""});
    }
    animator.triggers.push_back({name, name});
    first = false;
  }
  return animator;
}

}  // namespace tarnvelt::scene
