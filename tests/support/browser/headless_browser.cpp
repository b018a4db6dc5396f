/*
 * Finds a Chromium executable, runs it on a local page and picks the page's own complaints out of
 * its log. Screenshot and DumpDom only choose arguments; both go through RunBrowser, which adds
 * the fixed flags, runs the process and scans its standard error. The path given by FindChromium
 * is meant to be passed in as `browser`, and BrowserRequired tells a test what to do when there is
 * none.
 */
#include "support/browser/headless_browser.hpp"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "support/files.hpp"

namespace {

bool Executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

}  // namespace

std::optional<std::string> FindChromium() {
  // An empty value counts as unset. A value that is not executable gives nothing, without a fall
  // back to PATH, so a wrong setting cannot silently select another browser.
  if (const char* named = std::getenv("ORBIT_CHROMIUM"); named != nullptr && *named != '\0')
    return Executable(named) ? std::optional<std::string>(named) : std::nullopt;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  // Names are the outer loop, so chromium in the last directory of PATH wins over google-chrome in
  // the first.
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    std::istringstream directories(path);
    for (std::string directory; std::getline(directories, directory, ':');) {
      if (directory.empty()) continue;
      const std::string candidate = directory + "/" + name;
      if (Executable(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

bool BrowserRequired() {
  for (const char* name : {"CI", "ORBIT_REQUIRE_BROWSER"}) {
    const char* value = std::getenv(name);
    // "false" and "0" count as unset, but the loop goes on: CI=false with ORBIT_REQUIRE_BROWSER=1
    // still gives true.
    if (value != nullptr && *value != '\0' && std::string(value) != "false" &&
        std::string(value) != "0")
      return true;
  }
  return false;
}

BrowserRun RunBrowser(const std::string& browser, const std::vector<std::string>& arguments,
                      const std::string& file) {
  const TempDir profile;
  // --enable-logging=stderr puts the console messages where the scan below looks for them; without
  // it a script error would leave pageProblems empty.
  std::vector<std::string> args = {"--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--hide-scrollbars",
                                   "--enable-logging=stderr",
                                   "--v=0",
                                   "--user-data-dir=" + profile.path()};
  if (geteuid() == 0) args.push_back("--no-sandbox");
  args.insert(args.end(), arguments.begin(), arguments.end());
  args.push_back("file://" + file);
  BrowserRun run;
  run.result = RunProcess(browser, args, profile.path(), std::nullopt, 120);
  std::istringstream lines(run.result.err);
  for (std::string line; std::getline(lines, line);) {
    for (const char* sign : {":CONSOLE", "net::ERR_", "Failed to load", "Uncaught"}) {
      if (line.find(sign) != std::string::npos) {
        run.pageProblems.push_back(line);
        // A line with two signs, such as a console message quoting net::ERR_, is recorded once.
        break;
      }
    }
  }
  return run;
}

BrowserRun Screenshot(const std::string& browser, const std::string& file, const std::string& png,
                      int width, int height) {
  return RunBrowser(browser,
                    {"--screenshot=" + png,
                     "--window-size=" + std::to_string(width) + "," + std::to_string(height)},
                    file);
}

BrowserRun DumpDom(const std::string& browser, const std::string& file) {
  return RunBrowser(browser, {"--dump-dom"}, file);
}
