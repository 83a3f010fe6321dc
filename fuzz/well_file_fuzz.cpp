// Both programs' well files over arbitrary bytes, end to end: the file read
// and mapped to the dialogue's answers, and, when the file's own rules take
// it, the dry run of the real dialogue with them (which ends at the first
// wait the file does not answer). Every fault names its place or is told in
// the words of the file's reader; every refusal of the dry run is of an
// answer. A file whose answers are all taken, run with --csv's writer in
// process, writes a well file that reads back without a fault and writes
// the same bytes again.
//
// The first byte names the program: even TARVO, odd BELKO; the rest is the
// file.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_session.h"
#include "gas/tarvo.h"
#include "gas/well_file.h"
#include "oil/dialogue.h"
#include "oil/well_file.h"
#include "platform/files/dry_run.h"
#include "platform/files/well_answers.h"
#include "tests/support/undefined_number_scan.h"

namespace {

struct Ended {};

// A keyboard with no keys: the run ends at the first wait the file leaves.
class NoKeys : public platform::KeySource {
 public:
  int readKey() override { throw Ended{}; }
  bool keyWaiting(int) override { return false; }
  bool interactive() const override { return false; }
  std::string readScriptLine() override { throw Ended{}; }
};

// The screen looked through for a number without a value; the file's texts
// are what was typed.
class ScannedScreen : public platform::ScreenDevice {
 public:
  explicit ScannedScreen(const std::vector<std::string>& typed) : scan(typed) {}
  void send(std::string_view bytes) override { scan.feed(bytes); }
  testing_support::UndefinedNumberScan scan;
};

// The file's answers as the program gives them; an answer the dry run took
// must not be refused here.
class CheckedHook : public platform::WellHook {
 public:
  explicit CheckedHook(const platform::WellAnswers& well) : WellHook(well, nullptr) {}
  void refused(const platform::Wait& wait) override {
    if (lastGiven_ && wait.name == lastWait_) refusedAnswer = lastGiven_;
  }
  const platform::WellAnswer* refusedAnswer = nullptr;
};

std::vector<std::string> textsOf(const platform::WellAnswers& well) {
  std::vector<std::string> texts;
  for (const platform::WellAnswer& answer : well.answers) texts.push_back(answer.text);
  return texts;
}

using Dialogue = std::function<int(platform::Terminal&, std::ostream*)>;

// The dialogue with the file's answers and no keys; what it wrote as CSV.
std::string writtenBack(const platform::WellAnswers& well, const Dialogue& dialogue) {
  NoKeys keys;
  const std::vector<std::string> typed = textsOf(well);
  ScannedScreen screen(typed);
  platform::Terminal terminal(keys, screen);
  CheckedHook hook(well);
  terminal.setAnswerHook(&hook);
  std::ostringstream csv;
  try {
    dialogue(terminal, &csv);
  } catch (const Ended&) {
  }
  terminal.flush();
  screen.scan.finish();
  if (!screen.scan.found().empty()) fuzzing::fail("undefined number on the screen", screen.scan.found());
  if (hook.refusedAnswer) fuzzing::fail("an answer the dry run took is refused", hook.refusedAnswer->text);
  testing_support::UndefinedNumberScan file(typed);
  file.feed(csv.str());
  file.finish();
  if (!file.found().empty()) fuzzing::fail("undefined number in the CSV file", file.found());
  return csv.str();
}

void checkFaults(const std::vector<platform::WellFault>& faults, const std::string& bytes) {
  for (const platform::WellFault& fault : faults) {
    if (fault.reason.empty()) fuzzing::fail("a fault without a reason", bytes);
    // A fault of the reader or the layout carries its place in its words.
    const bool placed = fault.row > 0 || fault.reason.substr(0, 4) == "row " || fault.reason == "the file holds no rows" ||
                        (platform::isWorkbook(bytes) && fault.reason.starts_with("a spreadsheet workbook"));
    if (!placed) fuzzing::fail("a fault without its place", fault.reason + " in:\n" + bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool tarvo = data[0] % 2 == 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  testing_support::RecordingPrinter printer;
  const Dialogue dialogue = [tarvo, &printer](platform::Terminal& terminal, std::ostream* csv) {
    return tarvo ? runTarvo(terminal, printer, platform::Display{}, csv) : runBelko(terminal, printer, csv);
  };
  const auto read = [tarvo](std::string_view file) { return tarvo ? tarvo::readWellFile(file) : belko::readWellFile(file); };

  const platform::WellAnswers well = read(bytes);
  checkFaults(well.faults, bytes);
  if (!well.faults.empty()) return 0;
  for (const platform::WellAnswer& answer : well.answers) {
    if (answer.wait.empty() || (answer.key && answer.text.size() != 1)) fuzzing::fail("an answer of no wait", bytes);
  }
  const auto dryRun = [&dialogue](const platform::WellAnswers& answers) {
    return platform::dryRunRefusals(answers, [&dialogue](platform::Terminal& terminal) { dialogue(terminal, nullptr); });
  };
  const std::vector<platform::WellFault> refusals = dryRun(well);
  for (const platform::WellFault& refusal : refusals) {
    if (refusal.reason.find(" is refused: ") == std::string::npos) fuzzing::fail("a refusal of no answer", refusal.reason);
  }
  if (!refusals.empty()) return 0;

  // Every answer taken: the well as --csv writes it reads back, and is
  // written the same from there.
  const std::string first = writtenBack(well, dialogue);
  if (first.empty()) return 0;  // the file leaves a wait to the keyboard
  // An operator's name that the header's width cut down to blanks is one
  // the dialogue took but a well file cannot hold: read, a cell of blanks
  // is no name, and TARVO ends at an empty one. It is refused with a reason.
  if (tarvo && first.rfind("operator,", 0) == 0 &&
      first.find_first_not_of(' ', 9) == first.find_first_of("\r\n")) {
    return 0;
  }
  const platform::WellAnswers again = read(first);
  if (!again.faults.empty()) {
    fuzzing::fail("the well written back does not read", platform::wellFaultLine("written", again.faults[0]) + "\n" + first);
  }
  const std::vector<platform::WellFault> refusedAgain = dryRun(again);
  if (!refusedAgain.empty()) {
    fuzzing::fail("the well written back is refused", platform::wellFaultLine("written", refusedAgain[0]) + "\n" + first);
  }
  // Written from there, the same answers again (a blank that ends a value,
  // where the dialogue cut a long one, is not a value's).
  const std::string second = writtenBack(again, dialogue);
  const platform::WellAnswers twice = read(second);
  bool same = twice.faults.empty() && twice.answers.size() == again.answers.size();
  for (std::size_t k = 0; same && k < again.answers.size(); ++k) {
    const platform::WellAnswer& a = again.answers[k];
    const platform::WellAnswer& b = twice.answers[k];
    same = a.wait == b.wait && a.text == b.text && a.key == b.key && a.row == b.row && a.column == b.column;
  }
  if (!same) fuzzing::fail("the well written back twice differs", "first:\n" + first + "\nthen:\n" + second);
  return 0;
}
