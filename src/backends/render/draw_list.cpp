/*
 * Turns the world's object tree into a flat list of draw items in screen pixels, ordered back to
 * front, with a hash for telling whether two frames look alike. Build walks the roots; for a drawn
 * object Place finds the unposed position, ApplyPose folds in the animation, and Visit adds the
 * items and goes on to the children. Clip and draw order pass down by value in the scope, while
 * items_ and clips_ are shared by the whole walk. Items point at strings inside the components, so
 * the list holds only as long as those strings do.
 */
#include "backends/render/draw_list.hpp"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "engine/animator.hpp"
#include "engine/clip_rect.hpp"
#include "engine/draw_order.hpp"
#include "engine/game_object.hpp"
#include "engine/line_segment.hpp"
#include "engine/particle_effect.hpp"
#include "engine/text_input.hpp"
#include "engine/tween.hpp"
#include "engine/world.hpp"

namespace backends {

namespace {

constexpr float kPi = 3.14159265358979f;

// A hash of the values that show: FNV-1a over whole words, folded so that high bits reach
// the low ones too; it runs for every item of every frame, so it takes a word at a time.
class Signature {
 public:
  // Integers are cast by the callers: a plain int would suit the float overload as well and not
  // compile. The multiplication carries bits upward only, which is why the shift follows.
  void Add(std::uint64_t value) {
    hash_ = (hash_ ^ value) * 1099511628211ull;
    hash_ ^= hash_ >> 29;
  }
  void Add(float value) {
    if (value == 0.0f) value = 0.0f;  // -0 and 0 look the same
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Add(static_cast<std::uint64_t>(bits));
  }
  void Add(engine::Vec2 v) {
    Add(v.x);
    Add(v.y);
  }
  void Add(engine::Color c) {
    Add(c.r);
    Add(c.g);
    Add(c.b);
    Add(c.a);
  }
  void Add(std::string_view text) {
    Add(static_cast<std::uint64_t>(text.size()));
    for (char ch : text) hash_ = (hash_ ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 1469598103934665603ull;
};

std::uint64_t SignatureOf(const DrawItem& item) {
  // A field that shows must be added here, or two frames differing in it alone get one signature.
  Signature s;
  s.Add(static_cast<std::uint64_t>(item.kind));
  s.Add(item.centre);
  s.Add(item.size);
  s.Add(item.radius);
  s.Add(item.color);
  // Two values in one word: the factor leaves room for origins 0 to 3, so method 2 with origin 1
  // gives 9.
  s.Add(static_cast<std::uint64_t>(item.fillMethod) * 4 + static_cast<std::uint64_t>(item.fillOrigin));
  s.Add(item.fillAmount);
  s.Add(item.name ? std::string_view(*item.name) : std::string_view());
  s.Add(item.fontSize);
  s.Add(item.textScale);
  s.Add(item.pop);
  s.Add(static_cast<std::uint64_t>(item.bold) * 4 + static_cast<std::uint64_t>(item.alignment));
  s.Add(item.start);
  s.Add(item.end);
  s.Add(item.endColor);
  s.Add(item.width);
  // An endless effect is drawn the same at every age, so its age does not count.
  s.Add(item.playTime > 0.0f ? item.age : 0.0f);
  s.Add(item.playTime);
  s.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(item.clip)));
  s.Add(static_cast<std::uint64_t>(static_cast<std::int64_t>(item.order)) * 2 + item.fullWindow);
  return s.Value();
}

std::uint64_t SignatureOf(const ClipBox& box) {
  Signature s;
  s.Add(box.min);
  s.Add(box.max);
  return s.Value();
}

engine::Color Faded(engine::Color color, float alpha) {
  color.a *= alpha;
  return color;
}

}  // namespace

// Remembers the role of a concrete type in an open-addressed table, so the chain of casts runs
// once per type while there is room. The key is the address of the type_info, its low bits shifted
// out as alignment makes them much alike. A search steps past slots held by other types and gives
// up after a full round.
DrawList::Role DrawList::RoleOf(const engine::Component& component) {
  const std::type_info* type = &typeid(component);
  std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kRoleSlots;
  for (std::size_t probes = 0; roles_[slot].first && roles_[slot].first != type && probes < kRoleSlots; ++probes) {
    slot = (slot + 1) % kRoleSlots;
  }
  if (roles_[slot].first == type) return roles_[slot].second;
  Role role = Role::None;
  // The first match wins, and a class derived from one of these takes its base's role; the
  // unchecked casts elsewhere rely on that.
  if (dynamic_cast<const engine::Image*>(&component)) {
    role = Role::Image;
  } else if (dynamic_cast<const engine::Text*>(&component)) {
    role = Role::Text;
  } else if (dynamic_cast<const engine::TextInput*>(&component)) {
    role = Role::TextInput;
  } else if (dynamic_cast<const engine::LineSegment*>(&component)) {
    role = Role::Line;
  } else if (dynamic_cast<const engine::ParticleEffect*>(&component)) {
    role = Role::Effect;
  } else if (dynamic_cast<const engine::Animator*>(&component)) {
    role = Role::Animator;
  } else if (dynamic_cast<const engine::ClipRect*>(&component)) {
    role = Role::Clip;
  } else if (dynamic_cast<const engine::DrawOrder*>(&component)) {
    role = Role::Order;
  } else if (dynamic_cast<const engine::SortingGroup*>(&component)) {
    role = Role::Group;
  }
  if (!roles_[slot].first) roles_[slot] = {type, role};  // a full table classifies each time
  return role;
}

template <class T>
const T* DrawList::First(const engine::GameObject& object, Role role) {
  for (const auto& component : object.Components()) {
    if (RoleOf(*component) == role) return static_cast<const T*>(component.get());
  }
  return nullptr;
}

void DrawList::Build(const engine::World& world) {
  items_.clear();
  clips_.clear();
  hidden_.clear();
  mayShow_.clear();
  mayShowAtRest_.clear();
  screen_ = world.ScreenSize();
  unit_ = world.CanvasScale();
  for (const auto& root : world.Roots()) {
    if (!root->ActiveInHierarchy() || root->Destroyed()) continue;
    Node node = Place(*root, nullptr);
    ApplyPose(*root, node);
    // A root has no parent to glow behind, so its Glow and Ring effects give no item.
    Visit(*root, node, nullptr, Scope{});
  }
  DropCovered();
  signature_ = 1469598103934665603ull;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    signature_ = (signature_ ^ SignatureOf(items_[i])) * 1099511628211ull + i + 1;
  }
  // Boxes of dropped items stay and count too, since item.clip is an index into clips_.
  for (const ClipBox& box : clips_) signature_ = (signature_ ^ SignatureOf(box)) * 1099511628211ull;
}

// Every front end draws what is not a full-window layer inside the screen, so an opaque
// full-window layer (the menu over the board, the loading cover) hides everything before it
// but the see-through layers, which dim the bars too. Left out, it costs nothing to draw and
// its changes need no new frame.
void DrawList::DropCovered() {
  // Searched from the back for the topmost cover. A clipped layer does not qualify, as it fills
  // its box and not the window.
  const auto cover = std::find_if(items_.rbegin(), items_.rend(), [](const DrawItem& item) {
    return item.fullWindow && item.clip < 0 && item.color.a >= 1.0f;
  });
  if (cover == items_.rend()) return;
  // base() lies one past the item found: for a cover at index 3 it is 4, and one step back is 3.
  const auto covered = std::prev(cover.base());
  for (auto item = items_.begin(); item != covered; ++item) {
    if (item->kind == DrawItem::Kind::Text || item->kind == DrawItem::Kind::Icon) hidden_.push_back(*item);
  }
  // The range stops before the cover, so the cover and what lies over it stay.
  items_.erase(std::remove_if(items_.begin(), covered, [](const DrawItem& item) { return !item.fullWindow; }), covered);
}

DrawList::Node DrawList::Place(const engine::GameObject& object, const Node* parent) const {
  Node node;
  const engine::Vec3 p = object.position;
  if (!parent) {
    // World y grows upward and screen y downward, hence the minus. On a 1080 by 1920 screen with
    // unit_ 0.5, a root at (100, 200) lands at (540 + 50, 960 - 100) = (590, 860).
    node.raw = {screen_.x * 0.5f + p.x * unit_, screen_.y * 0.5f - p.y * unit_};
    node.worldScale = object.scale;
    return node;
  }
  const engine::Vec3 ps = parent->worldScale;
  // Copies the parent's pose as well, so an ancestor's fade and scale reach the child. The child's
  // own scale does not move it; it changes its size and its children.
  node = *parent;
  node.raw = {parent->raw.x + p.x * ps.x * unit_, parent->raw.y - p.y * ps.y * unit_};
  node.worldScale = {ps.x * object.scale.x, ps.y * object.scale.y, ps.z * object.scale.z};
  return node;
}

// The visual of the object's current clip, at the clip's time, applied to it and everything
// under it: a scale about its centre, an offset and a fade.
void DrawList::ApplyPose(const engine::GameObject& object, Node& node) {
  // The pose of the ancestors alone, kept before this object's clip is added: IsScreenLayer
  // measures with it, so a full-screen panel in mid-pop still counts as one.
  node.layerK = node.k;
  node.layerOffset = node.offset;
  node.layerAlpha = node.alpha;
  const auto* animator = First<engine::Animator>(object, Role::Animator);
  const engine::Animator::Clip* clip = animator ? animator->CurrentClip() : nullptr;
  if (!clip) return;
  const float t = animator->NormalizedTime();
  float scale = 1.0f;
  float alpha = 1.0f;
  float slide = 0.0f;
  using Visual = engine::Animator::Visual;
  switch (clip->visual) {
    case Visual::None: return;
    case Visual::Pop: scale = engine::Evaluate(engine::Ease::OutBack, t); break;
    case Visual::FadeIn: alpha = t; break;
    case Visual::FadeOut: alpha = 1.0f - t; break;
    // slide counts pixels down the screen: at an eased value of 0 the object stands a whole screen
    // height below its place, at 1 on it.
    case Visual::SlideIn: slide = (1.0f - engine::Evaluate(engine::Ease::OutQuad, t)) * screen_.y; break;
    case Visual::SlideOut: slide = engine::Evaluate(engine::Ease::InQuad, t) * screen_.y; break;
    case Visual::Blink: alpha = 0.55f + 0.45f * std::cos(2.0f * kPi * t); break;
    case Visual::ScalePulse: {
      const float swell = std::sin(kPi * t);
      // The swell is 0 at both ends and 1 at the middle, for a peak of 1.03 looped or 1.12 once.
      // Squared, it also starts and ends with no slope, so the loop repeats without a jerk.
      scale = clip->loop ? 1.0f + 0.03f * swell * swell : 1.0f + 0.12f * swell;
      break;
    }
  }
  // p → c + (p − c)·scale + slide, then the ancestors' poses.
  const engine::Vec2 c = node.raw;
  // A point p is drawn at p times k plus offset. With k 1, no offset, centre 200 and scale 0.5,
  // the offset becomes 100 and k 0.5: 200 stays at 200 and 300 moves to 250. This uses k as it
  // was, so k must change after it.
  node.offset = {(c.x * (1.0f - scale)) * node.k + node.offset.x,
                 (c.y * (1.0f - scale) + slide) * node.k + node.offset.y};
  node.k *= scale;
  if (clip->visual == Visual::Pop) node.pop *= scale;
  node.alpha *= alpha;
  // What grows or slides in fades in instead; what slides out fades out.
  float layerFade = alpha;
  // Needed because ScreenLayer draws at full size in a fixed place, where scale and slide would
  // not show.
  if (clip->visual == Visual::Pop || clip->visual == Visual::SlideIn) layerFade = t;
  if (clip->visual == Visual::SlideOut) layerFade = 1.0f - t;
  node.layerAlpha *= std::clamp(layerFade, 0.0f, 1.0f);
}

engine::Vec2 DrawList::SizeOf(const engine::GameObject& object, const Node& node) const {
  return {object.size.x * node.worldScale.x * unit_ * node.k, object.size.y * node.worldScale.y * unit_ * node.k};
}

void DrawList::Visit(const engine::GameObject& object, const Node& node, std::size_t* parentSlot, Scope scope) {
  bool group = false;
  // Clip, order and group are read before the object's items are added, so they hold for the whole
  // object wherever they stand among its components. scope is a copy: changes reach the children
  // and not the siblings. Two clips on one object narrow each other.
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    switch (RoleOf(*component)) {
      case Role::Clip:
        scope.clip = Narrow(static_cast<const engine::ClipRect&>(*component), object, node, scope.clip);
        break;
      case Role::Order: scope.order = static_cast<const engine::DrawOrder&>(*component).order; break;
      case Role::Group: group = true; break;
      default: break;
    }
  }
  // Must run before slot is taken, because it inserts into the list and moves its end.
  if (parentSlot) AddGlows(object, node, *parentSlot, scope);
  // Where the glows of the children go: behind this object's own items.
  std::size_t slot = items_.size();
  AddComponents(object, node, scope);
  for (const auto& child : object.Children()) {
    if (!Drawn(*child)) {
      if (child->mayShow && !child->Destroyed()) AddMayShow(*child, node, scope);
      continue;
    }
    Node childNode = Place(*child, &node);
    ApplyPose(*child, childNode);
    Visit(*child, childNode, &slot, scope);
  }
  // AddGlows has moved slot past the glows of the children, so those stay behind and the sort
  // covers this object's items and what follows.
  if (group) SortByOrder(slot);
}

bool DrawList::Drawn(const engine::GameObject& object) const {
  return !object.Destroyed() && (unshown_ || object.ActiveInHierarchy());
}

// Visited as if it showed, its own pose left out: that is the one it was last hidden with (a
// fade out, say), not the one it opens with. What it hides itself is listed too: opening, it
// may show it (a switch shows the icon of its state).
void DrawList::AddMayShow(const engine::GameObject& object, const Node& parent, Scope scope) {
  const std::size_t items = items_.size();
  const std::size_t clips = clips_.size();
  const bool unshown = std::exchange(unshown_, true);
  Visit(object, Place(object, &parent), nullptr, scope);
  unshown_ = unshown;
  const auto* animator = First<engine::Animator>(object, Role::Animator);
  const bool pops = animator && std::any_of(animator->clips.begin(), animator->clips.end(), [](const auto& clip) {
    return clip.visual == engine::Animator::Visual::Pop;
  });
  std::vector<DrawItem>& into = pops ? mayShow_ : mayShowAtRest_;
  for (std::size_t index = items; index < items_.size(); ++index) {
    DrawItem& item = items_[index];
    if (item.kind != DrawItem::Kind::Text && item.kind != DrawItem::Kind::Icon) continue;
    item.clip = -1;  // its clips are not kept
    into.push_back(item);
  }
  // Leaves no trace of the hidden object in what is drawn or in signature_.
  items_.resize(items);
  clips_.resize(clips);
}

// Stable by draw order: the orders and places are sorted as pairs, then each item is moved
// once (a stable sort of the items themselves moves each of them many times), in place, along
// the cycles of the order, so that no second list of items is kept.
void DrawList::SortByOrder(std::size_t first) {
  const auto begin = items_.begin() + static_cast<std::ptrdiff_t>(first);
  auto before = [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; };
  if (std::is_sorted(begin, items_.end(), before)) return;
  keys_.clear();
  for (std::size_t index = first; index < items_.size(); ++index) keys_.emplace_back(items_[index].order, index);
  // With first 10 and orders 2, 0, 1, 0 this gives the keys (0, 11), (0, 13), (1, 12), (2, 10).
  std::sort(keys_.begin(), keys_.end());  // equal orders keep their places
  // keys_[k].second: where the item that goes to first + k is now; set to first + k once it is there.
  for (std::size_t start = 0; start < keys_.size(); ++start) {
    if (keys_[start].second == first + start) continue;
    DrawItem held = std::move(items_[first + start]);
    for (std::size_t to = start;;) {
      // Traced with those keys: the item at 10 is held, 11 moves to 10, 13 to 11, and the next
      // source is 10 itself, so the held item goes to 13. Item 12 never moves.
      const std::size_t from = std::exchange(keys_[to].second, first + to);
      if (from == first + start) {
        items_[first + to] = std::move(held);
        break;
      }
      items_[first + to] = std::move(items_[from]);
      to = from - first;
    }
  }
}

int DrawList::Narrow(const engine::ClipRect& rect, const engine::GameObject& object, const Node& node, int parentClip) {
  const bool own = rect.size.x <= 0.0f || rect.size.y <= 0.0f;
  const engine::Vec2 layout = own ? object.size : rect.size;
  const float sx = node.worldScale.x * unit_;
  const float sy = node.worldScale.y * unit_;
  const engine::Vec2 centre = Map(node, {node.raw.x + rect.offset.x * sx, node.raw.y - rect.offset.y * sy});
  const engine::Vec2 half{layout.x * sx * node.k * 0.5f, layout.y * sy * node.k * 0.5f};
  ClipBox box{{centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y}};
  // Keeps the part common to both: 0 to 100 and 50 to 200 leave 50 to 100. Boxes that do not meet
  // end with min above max, which holds no point. outer refers into clips_, so it is used before
  // push_back may move the boxes.
  if (parentClip >= 0) {
    const ClipBox& outer = clips_[static_cast<std::size_t>(parentClip)];
    box = {{std::fmax(box.min.x, outer.min.x), std::fmax(box.min.y, outer.min.y)},
           {std::fmin(box.max.x, outer.max.x), std::fmin(box.max.y, outer.max.y)}};
  }
  clips_.push_back(box);
  return static_cast<int>(clips_.size()) - 1;
}

void DrawList::AddGlows(const engine::GameObject& object, const Node& node, std::size_t& slot, Scope scope) {
  using Effect = engine::ParticleEffect;
  for (const auto& component : object.Components()) {
    if (RoleOf(*component) != Role::Effect || !component->Enabled()) continue;
    const auto* effect = static_cast<const Effect*>(component.get());
    if (!effect->Playing() || (effect->kind != Effect::Kind::Glow && effect->kind != Effect::Kind::Ring)) continue;
    DrawItem item;
    item.kind = effect->kind == Effect::Kind::Glow ? DrawItem::Kind::Glow : DrawItem::Kind::Ring;
    item.centre = Map(node, node.raw);
    item.size = SizeOf(object, node);
    item.color = Faded(effect->startColor, node.alpha);
    item.playTime = static_cast<float>(effect->playTime);
    item.clip = scope.clip;
    item.order = scope.order;
    // Placed behind the parent's items, not at the end; moving slot on keeps sibling glows in tree
    // order. Slots held further up the walk are not greater than this one, so they stay valid.
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(slot), item);
    ++slot;
  }
}

// The object's own rectangle, before its pose, covers the whole screen.
bool DrawList::IsScreenLayer(const engine::GameObject& object, const Node& node) const {
  const engine::Vec2 size{object.size.x * node.worldScale.x * unit_ * node.layerK,
                          object.size.y * node.worldScale.y * unit_ * node.layerK};
  const engine::Vec2 centre{node.raw.x * node.layerK + node.layerOffset.x, node.raw.y * node.layerK + node.layerOffset.y};
  // The centre may be off by less than a pixel: on a screen 1080 wide 540.4 passes and 541 does
  // not.
  return size.x >= screen_.x && size.y >= screen_.y && std::fabs(centre.x - screen_.x * 0.5f) < 1.0f &&
         std::fabs(centre.y - screen_.y * 0.5f) < 1.0f;
}

DrawItem DrawList::ScreenLayer(const engine::Image& image, const Node& node, Scope scope) const {
  DrawItem item;
  item.kind = DrawItem::Kind::Shape;
  item.centre = {screen_.x * 0.5f, screen_.y * 0.5f};
  item.size = screen_;
  item.color = Faded(image.color, node.layerAlpha);
  item.clip = scope.clip;
  item.order = scope.order;
  item.fullWindow = true;
  return item;
}

void DrawList::AddComponents(const engine::GameObject& object, const Node& node, Scope scope) {
  const engine::Vec2 centre = Map(node, node.raw);
  for (const auto& component : object.Components()) {
    if (!component->Enabled()) continue;
    DrawItem item;
    item.centre = centre;
    item.clip = scope.clip;
    item.order = scope.order;
    const Role role = RoleOf(*component);
    if (role == Role::Image) {
      const auto* image = static_cast<const engine::Image*>(component.get());
      if (image->sprite.empty() && IsScreenLayer(object, node)) {
        items_.push_back(ScreenLayer(*image, node, scope));
        continue;
      }
      item.kind = image->sprite.empty() ? DrawItem::Kind::Shape : DrawItem::Kind::Icon;
      item.size = SizeOf(object, node);
      // The smaller scale, so a stretched shape keeps round corners: scales 2 and 1 use 1.
      item.radius = image->cornerRadius * unit_ * node.k * std::fmin(node.worldScale.x, node.worldScale.y);
      item.color = Faded(image->color, node.alpha);
      item.fillMethod = image->fillMethod;
      item.fillOrigin = image->fillOrigin;
      item.fillAmount = image->fillAmount;
      item.name = &image->sprite;
      item.pop = node.pop;
    } else if (role == Role::Text) {
      const auto* text = static_cast<const engine::Text*>(component.get());
      if (text->GetText().empty()) continue;
      item.kind = DrawItem::Kind::Text;
      item.size = SizeOf(object, node);
      item.color = Faded(text->color, node.alpha);
      item.name = &text->GetText();
      // Object scale and pose go to textScale, so an animated text changes that and keeps its
      // fontSize. For fontSize 40, unit_ 0.5 and a world scale of 1.5 with k 1, the two are 20 and
      // 1.5.
      item.fontSize = text->fontSize * unit_;
      item.textScale = node.worldScale.y * node.k;
      item.pop = node.pop;
      item.bold = text->bold;
      item.alignment = text->alignment;
    } else if (role == Role::TextInput) {
      const auto* input = static_cast<const engine::TextInput*>(component.get());
      const bool empty = input->GetText().empty() && !input->Focused();
      item.kind = DrawItem::Kind::Text;
      item.size = SizeOf(object, node);
      item.color = Faded(empty ? input->placeholderColor : input->textColor, node.alpha);
      item.name = empty ? &input->placeholder : &input->Shown();
      if (item.name->empty()) continue;
      item.fontSize = input->fontSize * unit_;
      item.textScale = node.worldScale.y * node.k;
      item.pop = node.pop;
      item.alignment = engine::TextAlignment::Left;
    } else if (role == Role::Line) {
      const auto* line = static_cast<const engine::LineSegment*>(component.get());
      item.kind = DrawItem::Kind::Line;
      // Map gets the ends as they are, without node.raw: they are screen points before the pose,
      // not offsets from the object.
      item.start = Map(node, line->start);
      item.end = Map(node, line->end);
      item.color = Faded(line->startColor, node.alpha);
      item.endColor = Faded(line->endColor, node.alpha);
      item.width = line->width * unit_ * node.k;
    } else if (role == Role::Effect) {
      const auto* effect = static_cast<const engine::ParticleEffect*>(component.get());
      // Glow and Ring were placed by AddGlows, which Visit runs for objects with a parent; taking
      // them here would draw them twice.
      if (!effect->Playing() || effect->kind == engine::ParticleEffect::Kind::Glow ||
          effect->kind == engine::ParticleEffect::Kind::Ring) {
        continue;
      }
      item.kind = effect->kind == engine::ParticleEffect::Kind::Burst ? DrawItem::Kind::Burst : DrawItem::Kind::Trail;
      item.size = SizeOf(object, node);
      item.color = Faded(effect->startColor, node.alpha);
      item.age = static_cast<float>(effect->Age());
      item.playTime = static_cast<float>(effect->playTime);
    } else {
      continue;
    }
    items_.push_back(item);
  }
}


}  // namespace backends
