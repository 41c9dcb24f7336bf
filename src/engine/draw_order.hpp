#pragma once

#include "engine/component.hpp"

namespace engine {

// Within the subtree of an object that carries a SortingGroup, what is drawn goes in the order
// of its DrawOrder (the nearest one on the object or above it inside the group, 0 without),
// and in hierarchy order where the orders are equal. Lets a label stay above a line drawn
// over the tiles it belongs to.
class SortingGroup : public Behaviour<SortingGroup> {
 public:
  SortingGroup() : Behaviour(false) {}
};

class DrawOrder : public Behaviour<DrawOrder> {
 public:
  DrawOrder() : Behaviour(false) {}
  int order = 0;
};

}  // namespace engine
