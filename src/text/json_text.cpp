/*
 * Converts texts to UTF-8 before storing them, since dump throws on invalid UTF-8.
 */
#include "text/json_text.hpp"

#include "text/utf8_text.hpp"

std::string JsonText(const JsonDocument& document) { return document.dump(2) + "\n"; }

JsonDocument JsonString(const std::string& text) { return AsUtf8(text); }
