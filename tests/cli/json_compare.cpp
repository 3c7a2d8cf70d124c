#include "json_compare.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace kalvorin::cli::test {

namespace {

void Compare(const nlohmann::json& expected, const nlohmann::json& actual, double tolerance, const std::string& path,
             std::vector<std::string>& differences) {
  auto differ = [&](const std::string& why) { differences.push_back(path + ": " + why); };
  if (expected.is_number() && actual.is_number()) {
    const double e = expected.get<double>();
    const double a = actual.get<double>();
    if (expected.is_number_integer() != actual.is_number_integer()) {
      differ("integer against floating " + expected.dump() + " / " + actual.dump());
    } else if (std::fabs(e - a) > tolerance * std::max(std::fabs(e), std::fabs(a))) {
      std::ostringstream text;
      text.precision(17);
      text << "expected " << e << ", got " << a;
      differ(text.str());
    }
    return;
  }
  if (expected.type() != actual.type()) {
    differ("expected " + expected.dump() + ", got " + actual.dump());
    return;
  }
  if (expected.is_object()) {
    for (const auto& item : expected.items()) {
      if (!actual.contains(item.key())) {
        differ("missing key " + item.key());
      } else {
        Compare(item.value(), actual.at(item.key()), tolerance, path + "." + item.key(), differences);
      }
    }
    for (const auto& item : actual.items()) {
      if (!expected.contains(item.key())) differ("unexpected key " + item.key());
    }
  } else if (expected.is_array()) {
    if (expected.size() != actual.size()) {
      differ("expected " + std::to_string(expected.size()) + " elements, got " + std::to_string(actual.size()));
      return;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
      Compare(expected[i], actual[i], tolerance, path + "[" + std::to_string(i) + "]", differences);
    }
  } else if (expected != actual) {
    differ("expected " + expected.dump() + ", got " + actual.dump());
  }
}

}  // namespace

std::vector<std::string> JsonDifferences(const nlohmann::json& expected, const nlohmann::json& actual,
                                         double relativeTolerance) {
  std::vector<std::string> differences;
  Compare(expected, actual, relativeTolerance, "$", differences);
  return differences;
}

}  // namespace kalvorin::cli::test
