/*
 * Gives each dependency status a fixed text for log messages, with "Unknown" for a value outside
 * the enumeration.
 */
#include "ads/analytics_client.hpp"

namespace analytics {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableNoDirectory: return "UnavailableNoDirectory";
    case DependencyStatus::UnavailableNotWritable: return "UnavailableNotWritable";
  }
  return "Unknown";
}

}  // namespace analytics
