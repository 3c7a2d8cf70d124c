#pragma once

// Compares two JSON documents: the same structure and keys, texts, booleans and nulls
// equal, numbers equal to a relative tolerance. Returns the path of every difference.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kalvorin::cli::test {

std::vector<std::string> JsonDifferences(const nlohmann::json& expected, const nlohmann::json& actual,
                                         double relativeTolerance);

}  // namespace kalvorin::cli::test
