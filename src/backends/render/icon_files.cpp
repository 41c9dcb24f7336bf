#include "backends/render/icon_files.hpp"

#include <algorithm>
#include <span>
#include <utility>

namespace backends {

namespace embedded {
// Name and SVG text of each icon, defined in the source CMake generates from assets/icons.
extern const std::span<const std::pair<std::string_view, std::string_view>> kIcons;
}  // namespace embedded

std::string_view IconSvg(std::string_view name) {
  const auto found = std::find_if(embedded::kIcons.begin(), embedded::kIcons.end(),
                                  [name](const auto& icon) { return icon.first == name; });
  return found == embedded::kIcons.end() ? std::string_view{} : found->second;
}

std::vector<std::string_view> IconNames() {
  std::vector<std::string_view> names;
  names.reserve(embedded::kIcons.size());
  for (const auto& icon : embedded::kIcons) names.push_back(icon.first);
  return names;
}

}  // namespace backends
