#pragma once

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <type_traits>
#include <string_view>
#include <utility>

#include "engine/routine.hpp"
#include "engine/time.hpp"

namespace engine {

class CloneMap;
class GameObject;
class World;

// Base of every component. The world calls Awake when the component's object is first
// active, OnEnable / OnDisable whenever it becomes visible / hidden in the hierarchy, Start
// once before its first Update, and OnApplicationPause when the app goes to the background
// (true) and returns (false).
class Component {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& Object() const { return *owner_; }
  World& GetWorld() const;
  // The component as its object holds it (empty while no object does), for what must not
  // outlive it: a delayed call, a step of animation, work posted from another thread.
  std::weak_ptr<Component> Weak() const;

  // The component's own switch; a disabled component gets no Update.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  // Whether the next Update may have work: a still screen sleeps through frames only while
  // no component says yes. One that only reacts to input or to the screen's size says no
  // (both wake a sleeping loop); one that follows a value says whether it changed.
  virtual bool UpdateHasWork() const { return true; }
  // While UpdateHasWork says no: the game time from which it will have work again, as when a
  // countdown it keeps runs out (none by default). The world runs that frame.
  virtual Ticks UpdateDueAt() const { return std::numeric_limits<Ticks>::max(); }
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Operations callable by name (delayed calls, buttons, clip events, the automation
  // driver). Returns false for an unknown name.
  virtual bool CallOperation(std::string_view /*name*/) { return false; }

  // Schedules one of this component's operations by name; it runs even while the object is
  // hidden and is dropped when the component is destroyed.
  void Invoke(std::string_view operation, double seconds);
  void CancelInvoke();
  bool IsInvoking(std::string_view operation) const;

  // Takes ownership of a routine that has already run up to its first wait. It stops when
  // this component's object is destroyed or hidden.
  RoutineRef StartRoutine(Routine routine);
  void StopRoutine(RoutineRef routine);
  void StopAllRoutines();
  bool IsRunning(RoutineRef routine) const;

  // Called once per frame at the animation step while the component asked for it with
  // World::KeepAnimating; returns whether it still animates.
  virtual bool AdvanceAnimation() { return false; }

  virtual std::shared_ptr<Component> Clone() const = 0;
  // Rewrites references into the cloned hierarchy to their clones.
  virtual void RemapReferences(const CloneMap& /*map*/) {}

 protected:
  // Components without an Update (pure data and UI elements) say so, so idle frames skip them.
  explicit Component(bool receivesUpdate) : receivesUpdate_(receivesUpdate) {}

 private:
  friend class World;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  // Place in the world's update order (creation order).
  std::uint64_t updateOrder_ = 0;
  // The flags last: a component class's own byte-sized fields, first among its members, take
  // the room left after them.
  bool enabled_ = true;
  bool receivesUpdate_ = true;
  bool awoken_ = false;
  bool enableNotified_ = false;
  bool started_ = false;
};

// Gives a component class its Clone by copy construction, and tells the world whether the
// class has an Update of its own: one that keeps the empty one never needs a frame for it.
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  using Base::Base;
  std::shared_ptr<Component> Clone() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
  bool UpdateHasWork() const override {
    return !std::is_same_v<decltype(&Derived::Update), void (Component::*)()>;
  }
};

// The name table of a component's operations, written once per class next to its members.
template <class C>
using OperationList = std::initializer_list<std::pair<std::string_view, void (C::*)()>>;

template <class C>
bool CallNamed(C& self, std::string_view name, OperationList<C> operations) {
  for (const auto& [operationName, member] : operations) {
    if (operationName == name) {
      (self.*member)();
      return true;
    }
  }
  return false;
}

}  // namespace engine
