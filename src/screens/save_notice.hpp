#pragma once

#include <string_view>

#include "engine/component.hpp"

namespace tarnvelt {

// A small line that says, once per run and for a few seconds, that progress will not be
// saved: the store could not be opened for writing (a read-only or full disk at start).
class SaveNotice : public engine::Behaviour<SaveNotice> {
 public:
  static constexpr double kShownSeconds = 6.0;
  static constexpr std::string_view kText = "Progress will not be saved on this device";

  void Start() override;
  bool CallOperation(std::string_view name) override;
  void HideNotice();

 private:
  // A reloaded scene does not say it again.
  static inline bool said_ = false;
};

}  // namespace tarnvelt
