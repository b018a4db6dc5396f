#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/program_run.hpp"

// Chromium run headless on a file, for tests of what a real browser makes
// of the pages and figures.

// The browser: the program named by ORBIT_CHROMIUM when that is set (the
// path of an executable), otherwise the first of chromium,
// chromium-browser and google-chrome found on PATH. Nothing when none is.
std::optional<std::string> FindChromium();

// Whether a missing browser must fail the tests rather than skip them: in
// CI (CI set, as CI systems set it) and under the test command, which
// installs Chromium (ORBIT_REQUIRE_BROWSER set).
bool BrowserRequired();

// What one run of the browser left.
struct BrowserRun {
  ProgramResult result;
  // The lines of its standard error that report a problem of the page
  // itself: a console message (an error of the page, a fetch that its
  // content security policy blocked), a failed load, a network error.
  std::vector<std::string> pageProblems;
};

// Runs the browser on a local file with the flags of an unattended run
// (headless, no GPU, no first-run, background or network services, no
// sync, a new empty profile; --no-sandbox only when running as root, where
// Chromium's sandbox cannot start) and the given arguments.
BrowserRun RunBrowser(const std::string& browser, const std::vector<std::string>& arguments,
                      const std::string& file);

// A screenshot of the file in a window of width x height px, as PNG.
BrowserRun Screenshot(const std::string& browser, const std::string& file, const std::string& png,
                      int width, int height);

// The document as the browser parsed it (--dump-dom), on result.out.
BrowserRun DumpDom(const std::string& browser, const std::string& file);
