#pragma once

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/extended.hpp"

// The JSON documents of the subcommands (nlohmann/json). Keys keep the
// order they are written in; every key is documented in the README and
// only ever added to. Numbers are IEEE doubles written as the shortest
// text that reads back as the same double (up to 17 significant digits,
// the precision a JSON reader keeps); a value that is not finite (the
// sigma of an element not determined) is null, and so is an optional
// value that is absent, so that every key is always there.
using JsonDocument = nlohmann::ordered_json;

// A document as text: indented by two blanks, ending with a line feed.
std::string JsonText(const JsonDocument& document);

// A number as the nearest double; null when it is not finite.
inline JsonDocument JsonNumber(Extended x) {
  if (!std::isfinite(x)) return nullptr;
  return static_cast<double>(x);
}

// A number that may be absent: null when it is.
template <class T>
JsonDocument JsonNumberOrNull(const std::optional<T>& x) {
  return x ? JsonNumber(*x) : JsonDocument(nullptr);
}

// A whole number that may be absent: null when it is.
inline JsonDocument JsonWhole(const std::optional<long>& n) {
  return n ? JsonDocument(*n) : JsonDocument(nullptr);
}

// A text of the files read (Latin-1 or UTF-8) as a JSON string (UTF-8).
JsonDocument JsonString(const std::string& text);
