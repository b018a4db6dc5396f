// The reader of pair.txt: whatever it accepts is text under the rule of the
// outputs (a title that a page and a figure escape into well-formed markup)
// and reads back the same when an import writes it again; whatever it
// refuses, its message is one line that a terminal shows as it is.
#include <cstdint>
#include <string>

#include "fuzz_support.hpp"
#include "imports/imported_pair.hpp"
#include "output_checks.hpp"
#include "pair/pair_info.hpp"
#include "pair/pair_title.hpp"
#include "text/markup_text.hpp"
#include "text/output_text.hpp"

namespace {

void CheckText(const std::optional<std::string>& text, std::size_t longest) {
  if (!text) return;
  FUZZ_CHECK(!text->empty(), "a value of pair.txt is not empty");
  FUZZ_CHECK(OutputText(*text) == *text, "a text of pair.txt needs no escaping for an output");
  FUZZ_CHECK(CharacterCount(*text) <= longest, "a text of pair.txt is within its length");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  PairInfo info;
  try {
    info = ParsePairInfo("pair.txt", bytes);
  } catch (const RunStop& stop) {
    FUZZ_CHECK(stop.status() == 65, "pair.txt stops with the data error");
    FUZZ_CHECK(IsTerminalSafeLine(stop.message()), "the message shows every byte escaped");
    return 0;
  }
  CheckText(info.name, kLongestName);
  CheckText(info.source, kLongestSourceName);
  const std::string title = PairTitle(info, PairFolder{"pairs/p"});
  FUZZ_CHECK(IsXmlText(title) && IsTerminalSafeLine(title), "the title is text of one line");
  FUZZ_CHECK(IsXmlText(EscapeMarkup(title)), "the escaped title is well-formed markup");

  // What an import writes of the same values, pair.txt's reader reads back.
  ImportedPairInfo again;
  again.name = info.name;
  again.wds = info.wds;
  again.discoverer = info.discoverer;
  again.source = info.source.value_or("");
  PairInfo back;
  FUZZ_CHECK(!StopsTheRun([&] { back = ParsePairInfo("pair.txt", PairInfoText(again)); }),
             "pair.txt written again reads back");
  FUZZ_CHECK(back.name == info.name, "the name reads back");
  FUZZ_CHECK(back.wds == info.wds, "the WDS designation reads back");
  FUZZ_CHECK(back.discoverer == info.discoverer, "the discoverer designation reads back");
  FUZZ_CHECK(back.source == info.source, "the source reads back");
  return 0;
}
