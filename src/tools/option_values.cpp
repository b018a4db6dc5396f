#include "tools/option_values.hpp"

#include "analysis/pair_info.hpp"
#include "platform/text_reader.hpp"

namespace {

// A validator that accepts the texts `accepts` accepts; for others it says
// what the value must be. (The option's type name tells the help.)
CLI::Validator Accepting(bool (*accepts)(const std::string&), std::string forms) {
  return CLI::Validator(
      [accepts, forms](std::string& text) -> std::string {
        if (accepts(text)) return {};
        return forms + ", not \"" + text + "\"";
      },
      "");
}

}  // namespace

CLI::Validator RealNumber() {
  return Accepting(
      [](const std::string& text) {
        Extended value = 0;
        return ParseDecimalReal(text, &value);
      },
      "a decimal number is expected");
}

CLI::Validator RightAscension() {
  return Accepting([](const std::string& text) { return ParseRightAscension(text).has_value(); },
                   kRightAscensionForms);
}

CLI::Validator Declination() {
  return Accepting([](const std::string& text) { return ParseDeclination(text).has_value(); },
                   kDeclinationForms);
}

Extended RealValue(const std::string& text) {
  Extended value = 0;
  ParseDecimalReal(text, &value);
  return value;
}

void AddFormatOption(CLI::App& command, std::string& format, const std::vector<std::string>& names,
                     const std::string& what) {
  format = names.front();
  command.add_option("--format", format, what)
      ->check(CLI::IsMember(names))
      ->type_name("FORMAT")
      ->capture_default_str();
}

CLI::Option* AddCatalogueLineOption(CLI::App& command, std::string& file) {
  return command
      .add_option("--catalogue-line", file,
                  "Take the orbit from FILE, one or more lines of the orbit catalogue, instead "
                  "of the pair's folder")
      ->type_name("FILE");
}
