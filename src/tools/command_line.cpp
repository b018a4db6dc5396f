#include "tools/command_line.hpp"

#include <cctype>

#include <CLI/CLI.hpp>

#include "platform/result_file.hpp"
#include "text/output_text.hpp"
#include "platform/run_error.hpp"
#include "platform/standard_streams.hpp"
#include "tools/pair_output_guard.hpp"
#include "tools/subcommands.hpp"

namespace {

constexpr const char* kProgram = "orbit-tools";

// Help text ends with a line end, whatever the formatter leaves.
void WriteHelp(std::string text) {
  // The empty case is tested first because back() on an empty string is undefined.
  if (text.empty() || text.back() != '\n') text += '\n';
  WriteStandardOutput(text);
}

// Gives each usage error the same shape, for example "orbit-tools: no subcommand given (see
// orbit-tools --help)". It throws and does not return, so callers need no return statement after
// it.
[[noreturn]] void StopOnUsage(const std::string& problem, const std::string& helpCommand) {
  // A usage message is the program's own, not a run-time error of a file.
  throw RunStop(static_cast<int>(RunErrorCode::kUsageError),
                std::string(kProgram) + ": " + problem + " (see " + helpCommand + ")");
}

constexpr const char* kStatusFooter =
    "Exit status:\n"
    "  0          done\n"
    "  1          check found something to warn about; catalogue lines skipped\n"
    "  2 ... 215  a run-time error of orbit: a file missing or unreadable, or one\n"
    "             that orbit would stop on (the message says which)\n"
    "  64         a command line orbit-tools cannot take\n"
    "  65         a file that is not what it must be: a malformed output.txt or\n"
    "             pair.txt, a report that belongs to another input.txt\n"
    "Manual: man orbit-tools, man orbit-tools-SUBCOMMAND; docs/commands/ of the\n"
    "sources (installed in share/doc/orbit/).";

// The footer of a subcommand's help: where its manual is; the exit
// statuses are those of orbit-tools --help.
std::string SubcommandFooter(const std::string& name) {
  return "Exit status: as orbit-tools --help lists them.\n"
         "Manual: man orbit-tools-" + name + "; docs/commands/orbit-tools-" + name +
         ".md of the sources (installed in share/doc/orbit/).";
}

// The subcommand the first argument names, when it names none of them: an
// unknown verb is a usage error of its own.
void StopOnUnknownSubcommand(const std::vector<std::string>& arguments) {
  // No argument, an empty one, or a leading option such as --help is left for CLI11 to judge.
  if (arguments.empty() || arguments[0].empty() || arguments[0][0] == '-') return;
  std::string known;
  for (const Subcommand* s : Subcommands()) {
    if (arguments[0] == s->name) return;
    known += known.empty() ? "" : ", ";
    known += s->name;
  }
  // Reached only after the loop has compared every name, so by now the list is complete and can be
  // shown in the message.
  StopOnUsage("unknown subcommand \"" + arguments[0] + "\"; the subcommands are " + known,
              std::string(kProgram) + " --help");
}

// A subcommand whose -o is a FILE (import's -o is the folder it makes)
// must not write it over a file of the folder it reads.
void StopIfOutputNamesAPairFile(const CLI::App& command) {
  const CLI::Option* output = command.get_option_no_throw("--output");
  const CLI::Option* folder = command.get_option_no_throw("--directory");
  if (output == nullptr || folder == nullptr || output->count() == 0) return;
  if (output->get_type_name() != "FILE") return;
  StopIfOutputIsPairFile(output->as<std::string>(),
                         folder->count() == 0 ? "." : folder->as<std::string>());
}

}  // namespace

void AddFolderOption(CLI::App& command, PairFolder& folder) {
  command.add_option("-C,--directory", folder.directory,
                     "The pair's folder (default: the current directory)")
      ->type_name("DIR");
}

void AddOutputOption(CLI::App& command, std::string& path) {
  command.add_option("-o,--output", path, "Write the result to FILE (default: standard output)")
      ->type_name("FILE");
}

void WriteResult(const std::string& path, std::string_view result) {
  // Besides the unset option, "-" also means standard output; a file of that name needs a path
  // such as "./-".
  if (path.empty() || path == "-") {
    WriteStandardOutput(result);
  } else {
    WriteResultFile(path, result);
  }
}

namespace {

// A message as the terminal is to show it: each of its lines under the rule
// of the outputs, so that no byte of a name or an argument (an escape
// sequence) reaches the terminal as it is.
std::string ShownMessage(const std::string& message) {
  std::string shown;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = message.find('\n', start);
    shown += OutputText(std::string_view(message).substr(start, end - start));
    if (end == std::string::npos) return shown;
    shown += '\n';
    start = end + 1;
  }
}

int RunCommand(const std::vector<std::string>& arguments, const std::string& version) {
  CLI::App app("Companion of orbit: works on the folder of one pair after (or before) a run.",
               kProgram);
  app.set_version_flag("--version", version, "Print the version and exit");
  app.require_subcommand(1);
  app.footer(kStatusFooter);

  std::vector<std::pair<CLI::App*, SubcommandAction>> commands;
  for (const Subcommand* s : Subcommands()) {
    CLI::App* command = app.add_subcommand(s->name, s->summary);
    command->footer(SubcommandFooter(s->name));
    commands.emplace_back(command, s->addOptions(*command));
  }

  StopOnUnknownSubcommand(arguments);
  // CLI11 takes the arguments last to first.
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    WriteHelp(app.help());
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    WriteHelp(app.help("", CLI::AppFormatMode::All));
    return 0;
  } catch (const CLI::CallForVersion&) {
    WriteStandardOutput(version + "\n");
    return 0;
  } catch (const CLI::ParseError& error) {
    // The help of the deepest subcommand chosen (orbit-tools import wds).
    std::string help = kProgram;
    for (const CLI::App* level = &app; !level->get_subcommands().empty();) {
      level = level->get_subcommands().front();
      help += " " + level->get_name();
    }
    help += " --help";
    // CLI11's messages begin with a capital ("Option --x is required"),
    // ours in lower case; a name in capitals (FILE) is left as it is.
    std::string problem = error.what();
    if (!problem.empty() && !(problem.size() > 1 && std::isupper(static_cast<unsigned char>(problem[1]))))
      problem[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(problem[0])));
    StopOnUsage(problem, help);
  }

  for (const auto& [command, action] : commands) {
    if (!command->parsed()) continue;
    StopIfOutputNamesAPairFile(*command);
    const int status = action();
    FlushStandardOutput();
    return status;
  }
  StopOnUsage("no subcommand given", std::string(kProgram) + " --help");
}

}  // namespace

int RunToolsCommandLine(const std::vector<std::string>& arguments, const std::string& version) {
  try {
    return RunCommand(arguments, version);
  } catch (const RunStop& stop) {
    throw RunStop(stop.status(), ShownMessage(stop.message()));
  }
}
