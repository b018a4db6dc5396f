#pragma once

#include <string>
#include <vector>

#include "batch/batch_index.hpp"

// The index page of a batch of pairs, PAIRS/index.html: one self-contained
// HTML file (inline style, no script, nothing fetched) with a table of every
// pair in the summary's order: its name, linked to its page
// (DIRECTORY/orbit.html) where it has one, its state, P, a, e, i, the
// measures in use, the RMS, the grade, the run's status and the message.
// Numbers are rounded for the eye (P and a to 4 significant digits, e to 3
// decimals, i to 1, the RMS to 3 significant digits); the summary holds
// them in full. Every text is escaped, the link's path percent-encoded. The
// page is also well-formed XML; each row carries its state in data-state.
// The same entries give the same bytes.
std::string BatchIndexHtml(const std::vector<BatchIndexEntry>& entries);
