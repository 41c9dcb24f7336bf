#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/image.hpp"
#include "engine/math.hpp"
#include "engine/text.hpp"

namespace engine {
class ClipRect;
class Component;
class GameObject;
class World;
}  // namespace engine

namespace backends {

// One thing to draw, resolved to the logical screen: where it is after every position,
// scale, tween and animation pose, and how opaque after every fade. The fields go by size, the
// small ones last, so that the lists of a frame take no padding.
struct DrawItem {
  enum class Kind : std::uint8_t { Shape, Icon, Text, Line, Burst, Trail, Glow, Ring };
  engine::Vec2 centre;  // logical pixels
  engine::Vec2 size;    // logical pixels
  float radius = 0.0f;  // corner radius, logical pixels
  engine::Color color;
  float fillAmount = 1.0f;
  // The sprite name of an icon, the string of a text; owned by the component.
  const std::string* name = nullptr;
  // A text's font size in logical pixels before any scale, and the scale it is drawn at.
  float fontSize = 0.0f;
  float textScale = 1.0f;
  // The part of its scale that is a pop in progress (1 at rest): a front end may draw a label
  // or icon as at rest, scaled by it, rather than render it anew at every size of the pop.
  float pop = 1.0f;
  // A line's end points and width.
  engine::Vec2 start;
  engine::Vec2 end;
  engine::Color endColor;
  float width = 0.0f;
  // A particle effect's time since it started and its play time (0: endless), seconds.
  float age = 0.0f;
  float playTime = 0.0f;
  // The entry of DrawList::Clips() the item is drawn inside, −1 for none.
  int clip = -1;
  // Its place within its sorting group (DrawOrder).
  int order = 0;
  engine::Image::FillMethod fillMethod = engine::Image::FillMethod::None;
  engine::Image::FillOrigin fillOrigin = engine::Image::FillOrigin::Start;
  engine::TextAlignment alignment = engine::TextAlignment::Center;
  Kind kind = Kind::Shape;
  bool bold = false;
  // A shape that covers the whole screen: a front end draws it over the whole window, bars
  // included.
  bool fullWindow = false;
};

// A rectangle in logical pixels that an object's subtree is drawn inside.
struct ClipBox {
  engine::Vec2 min;
  engine::Vec2 max;
  bool Empty() const { return max.x <= min.x || max.y <= min.y; }
};

// The visible scene as a flat list in drawing order (depth first, children in order, an
// object's components in order; a glow goes behind the object that carries it; what an
// opaque full-window layer hides left out), with a signature of everything that shows, so
// that an unchanged screen need not be drawn again.
class DrawList {
 public:
  void Build(const engine::World& world);
  const std::vector<DrawItem>& Items() const { return items_; }
  const std::vector<ClipBox>& Clips() const { return clips_; }
  // The labels and icons an opaque full-window layer hides (the loading cover over the board),
  // in drawing order: a front end may make them ready before they show. Not in the signature.
  const std::vector<DrawItem>& Hidden() const { return hidden_; }
  // The labels and icons of the inactive objects that may show at any moment
  // (GameObject::mayShow) under objects that show, as they are drawn at rest, of those that
  // open with a pop: a front end may make them ready at the sizes the pop starts with. Not in
  // the signature.
  const std::vector<DrawItem>& MayShow() const { return mayShow_; }
  // The same of those that have no pop to open with (the game screen the menu's button shows):
  // they are drawn as at rest in the frame they open in.
  const std::vector<DrawItem>& MayShowAtRest() const { return mayShowAtRest_; }
  std::uint64_t Signature() const { return signature_; }

 private:
  // Where an object stands: its position as the engine computes it, its scale with every
  // ancestor's, and the animation poses of it and its ancestors as p → p·k + offset.
  struct Node {
    engine::Vec2 raw;
    engine::Vec3 worldScale{1.0f, 1.0f, 1.0f};
    float k = 1.0f;
    engine::Vec2 offset;
    float alpha = 1.0f;
    // A full-screen layer of the object itself (a panel's shade) does not pop or slide with
    // the object's clip, it fades in and out over the whole screen: its pose and opacity.
    float layerK = 1.0f;
    engine::Vec2 layerOffset;
    float layerAlpha = 1.0f;
    float pop = 1.0f;  // the pops in progress of it and its ancestors, within k
  };

  // What a component is to the drawing.
  enum class Role { Image, Text, TextInput, Line, Effect, Animator, Clip, Order, Group, None };

  // How an object and its subtree are drawn, found in one pass over its components.
  struct Scope {
    int clip = -1;
    int order = 0;
  };

  Node Place(const engine::GameObject& object, const Node* parent) const;
  void ApplyPose(const engine::GameObject& object, Node& node);
  // `parentSlot`: where the parent's glows go (nullptr for a root, whose glows are not drawn);
  // `scope`: the clip and order of the parent's subtree.
  void Visit(const engine::GameObject& object, const Node& node, std::size_t* parentSlot, Scope scope);
  // An inactive object that may show: its labels and icons, at rest, into mayShow_, or into
  // mayShowAtRest_ when it has no pop to open with.
  void AddMayShow(const engine::GameObject& object, const Node& parent, Scope scope);
  // Whether the object is drawn, within what is visited.
  bool Drawn(const engine::GameObject& object) const;
  // The items from `first` on, in their draw orders (a sorting group's).
  void SortByOrder(std::size_t first);
  // The clip of the object's subtree: the parent's, narrowed by the object's ClipRect.
  int Narrow(const engine::ClipRect& rect, const engine::GameObject& object, const Node& node, int parentClip);
  // A glow or ring is drawn behind the parent of the object that carries it.
  void AddGlows(const engine::GameObject& object, const Node& node, std::size_t& slot, Scope scope);
  void AddComponents(const engine::GameObject& object, const Node& node, Scope scope);
  bool IsScreenLayer(const engine::GameObject& object, const Node& node) const;
  // Leaves out what an opaque full-window layer hides, keeping its labels and icons aside.
  void DropCovered();
  DrawItem ScreenLayer(const engine::Image& image, const Node& node, Scope scope) const;
  // Found by a cast once per component class: casts for every component of every frame
  // would cost more than all the rest of a build.
  Role RoleOf(const engine::Component& component);
  // The object's first component of that role, as GetComponent would find it.
  template <class T>
  const T* First(const engine::GameObject& object, Role role);

  engine::Vec2 Map(const Node& node, engine::Vec2 raw) const {
    return {raw.x * node.k + node.offset.x, raw.y * node.k + node.offset.y};
  }
  engine::Vec2 SizeOf(const engine::GameObject& object, const Node& node) const;

  // Every component class the scene uses, found by the bits of its type's address: a few
  // dozen classes, looked up several times for every component of every frame.
  static constexpr std::size_t kRoleSlots = 128;
  std::array<std::pair<const std::type_info*, Role>, kRoleSlots> roles_{};
  std::vector<DrawItem> items_;
  std::vector<ClipBox> clips_;
  std::vector<DrawItem> hidden_;
  std::vector<DrawItem> mayShow_;
  std::vector<DrawItem> mayShowAtRest_;
  bool unshown_ = false;  // visiting an object that may show, where every object counts
  // Scratch of SortByOrder, kept for its capacity: (order, index) pairs.
  std::vector<std::pair<int, std::size_t>> keys_;
  std::uint64_t signature_ = 0;
  engine::Vec2 screen_;
  float unit_ = 1.0f;
};

}  // namespace backends
