#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

class World;

// A node of the scene: a name, a parent, children, an active flag, a layout position (layout
// units, relative to the parent, y up), a scale, a size (layout units, for drawing and hit
// tests) and components. Objects are created and owned by the world.
class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  World& GetWorld() const { return *world_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Names joined with "/" from the root.
  std::string Path() const;

  GameObject* Parent() const { return parent_; }
  const std::vector<std::shared_ptr<GameObject>>& Children() const { return children_; }
  // Moves this object under another parent (nullptr: a root), keeping its layout position.
  void SetParent(GameObject* parent);
  // A descendant by a path of names joined with "/".
  GameObject* Find(std::string_view path) const;

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  bool Destroyed() const { return destroyed_; }

  Vec3 position;
  Vec3 scale{1.0f, 1.0f, 1.0f};
  Vec2 size{100.0f, 100.0f};
  // Survives LoadScene; meaningful on root objects.
  bool dontDestroyOnLoad = false;
  // While inactive, it may be made active at any moment (a panel a key opens): a front end
  // may make what it draws ready beforehand.
  bool mayShow = false;

  // Scale including every ancestor's.
  Vec3 WorldScale() const;
  // Position on the screen in logical pixels (origin top left, y down).
  Vec2 ScreenPosition() const;
  // Where this object's children stand on the screen, from their layout positions: worked out
  // once for a hit test over many children, each child's ScreenPosition to the bit.
  struct ChildFrame {
    Vec2 origin;
    Vec3 scale;
    float unit = 1.0f;
    Vec2 At(Vec3 position) const { return {origin.x + position.x * scale.x * unit, origin.y - position.y * scale.y * unit}; }
  };
  ChildFrame ScreenFrameOfChildren() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
  }
  // Depth first, this object first; includes hidden descendants.
  template <class T>
  T* GetComponentInChildren() const {
    if (T* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (T* found = child->GetComponentInChildren<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  void Attach(std::shared_ptr<Component> component);
  void RefreshActive(bool parentActive);
  Vec2 ScreenPositionFrom(Vec2 origin, float unit) const;
  ChildFrame ChildFrameFrom(Vec2 origin, float unit) const;

  // Next to the public flags, where they take no room of their own.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  World* world_;
  std::string name_;
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

// Old-to-new object and component pointers of one clone operation. Most clones are an object
// or two (a chain's line is cloned for every link), so a list searched in order costs less than
// a hash table's nodes.
class CloneMap {
 public:
  void Add(const void* original, void* clone) { pairs_.emplace_back(original, clone); }
  // The clone of a pointer into the cloned hierarchy; other pointers stay as they are.
  template <class T>
  T* Remap(T* original) const {
    for (const auto& [from, to] : pairs_) {
      if (from == original) return static_cast<T*>(to);
    }
    return original;
  }
  template <class T>
  void RemapInPlace(T*& pointer) const {
    pointer = Remap(pointer);
  }

 private:
  std::vector<std::pair<const void*, void*>> pairs_;
};

}  // namespace engine
