#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "platform/extended.hpp"

// Options that several subcommands take, spelled the same everywhere, and
// the checks of option values made while the command line is parsed, so
// that a bad value is a usage error naming the option.

// A decimal number as the measures are written ("2027", "2027.5", "1e3").
CLI::Validator RealNumber();
// A right ascension or declination in the forms of pair.txt.
CLI::Validator RightAscension();
CLI::Validator Declination();

// The value of an option that RealNumber checked.
Extended RealValue(const std::string& text);

// --format NAME, one of `names` (the first is the default).
void AddFormatOption(CLI::App& command, std::string& format, const std::vector<std::string>& names,
                     const std::string& what);

// --catalogue-line FILE: the orbit from lines of the orbit catalogue instead
// of the pair's folder.
CLI::Option* AddCatalogueLineOption(CLI::App& command, std::string& file);
