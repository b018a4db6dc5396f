#pragma once

#include <vector>

#include "tools/subcommand.hpp"

// Every subcommand of orbit-tools, in the order the help lists them.
const std::vector<const Subcommand*>& Subcommands();
