/*
 * Keeps a node's place in the scene tree, its cached visibility and its conversion from layout to
 * screen coordinates. A change of parent or of the active flag ends in RefreshActive, which hands
 * the subtree to the world's lifecycle walk when the visibility really changed. Screen positions
 * are found by recursing up to the root, which is placed relative to the screen centre.
 */
#include "engine/game_object.hpp"

#include <algorithm>

#include "engine/world.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

std::string GameObject::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return;
  // Keeps the object alive while it moves between lists, since the list it leaves may hold the
  // last reference.
  std::shared_ptr<GameObject> self = shared_from_this();
  world_->DetachFromParent(*this);
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(self);
  } else {
    world_->roots_.push_back(self);
  }
  // A root has no parent to hide it, so only its own state counts.
  RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

// Takes the first living child of each name and never backtracks: "a/b" looks for "a" here, then
// for "b" in that one child, even if a second "a" exists. An empty path gives this object, a
// missing name nullptr.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty() && current) {
    std::size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& child : current->children_) {
      if (child->name_ == name && !child->destroyed_) {
        next = child.get();
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Brings this subtree's cached visibility and its components' lifecycle in line; a subtree
// whose visibility did not change is left alone.
void GameObject::RefreshActive(bool parentActive) {
  // A destroyed object stays hidden whatever its own flag and its parent say.
  bool active = parentActive && activeSelf_ && !destroyed_;
  if (active == activeInHierarchy_) return;
  activeInHierarchy_ = active;
  world_->WalkLifecycle(*this, false);
}

Vec3 GameObject::WorldScale() const {
  Vec3 s = scale;
  for (const GameObject* p = parent_; p; p = p->parent_) {
    s = {s.x * p->scale.x, s.y * p->scale.y, s.z * p->scale.z};
  }
  return s;
}

Vec2 GameObject::ScreenPosition() const {
  const Vec2 screen = world_->ScreenSize();
  return ScreenPositionFrom({screen.x / 2.0f, screen.y / 2.0f}, world_->CanvasScale());
}

GameObject::ChildFrame GameObject::ScreenFrameOfChildren() const {
  const Vec2 screen = world_->ScreenSize();
  return ChildFrameFrom({screen.x / 2.0f, screen.y / 2.0f}, world_->CanvasScale());
}

// The screen is asked for its size once per position, not once per ancestor: the board's
// hit tests ask for every tile's position each frame a finger is down.
Vec2 GameObject::ScreenPositionFrom(Vec2 origin, float unit) const {
  // Layout y points up and screen y down, hence the minus: origin (400, 300), unit 2 and position
  // (10, 20) give (420, 260).
  if (!parent_) return {origin.x + position.x * unit, origin.y - position.y * unit};
  return parent_->ChildFrameFrom(origin, unit).At(position);
}

GameObject::ChildFrame GameObject::ChildFrameFrom(Vec2 origin, float unit) const {
  return {ScreenPositionFrom(origin, unit), WorldScale(), unit};
}

// The owner and the list entry are set first, so the world can already reach the object from the
// component when it registers it and syncs its lifecycle.
void GameObject::Attach(std::shared_ptr<Component> component) {
  component->owner_ = this;
  components_.push_back(component);
  world_->Register(*component);
  world_->SyncLifecycle(*component);
}

}  // namespace engine
