#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarnvelt {

// Just enough JSON for one-line answers: values are written as they are added.
std::string JsonQuote(std::string_view text);

class JsonObject {
 public:
  JsonObject& Raw(std::string_view key, std::string_view json);
  JsonObject& Text(std::string_view key, std::string_view value) { return Raw(key, JsonQuote(value)); }
  JsonObject& Bool(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }
  JsonObject& Number(std::string_view key, long long value) { return Raw(key, std::to_string(value)); }
  JsonObject& Number(std::string_view key, double value);
  std::string Str() const { return "{" + body_ + "}"; }

 private:
  std::string body_;
};

// An array of already written JSON values.
std::string JsonArray(const std::vector<std::string>& items);
std::string JsonTextArray(const std::vector<std::string>& texts);

}  // namespace tarnvelt
