#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.hpp"

namespace engine {

// A clickable element. A click runs the bound operation on its target component, then the
// listeners added in code. Clones keep their listeners; a target inside the cloned
// hierarchy is rebound to its clone.
class Button : public Behaviour<Button> {
 public:
  Button() : Behaviour(false) {}

  bool interactable = true;
  // Keys that press it while it is the topmost reachable one: the back key (Escape) and the
  // confirm keys (Enter, Space).
  bool backKey = false;
  bool confirmKey = false;
  Component* target = nullptr;
  std::string operation;

  void Bind(Component& component, std::string operationName) {
    target = &component;
    operation = std::move(operationName);
  }
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }

  // Runs the click when the button is visible, enabled and interactable, and no panel it
  // sits on is closing; returns whether it ran.
  bool Click();

  void RemapReferences(const CloneMap& map) override;

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
