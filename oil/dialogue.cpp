#include "oil/dialogue.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "oil/csv.h"
#include "oil/decline_chart.h"
#include "oil/entry.h"
#include "oil/fit.h"
#include "oil/limit.h"
#include "oil/menu.h"
#include "oil/parameters.h"
#include "oil/projection.h"
#include "oil/waits.h"

namespace belko {

namespace {

constexpr std::string_view kTitle = "                                 BELKO";
constexpr std::array<std::string_view, 2> kDescription = {
    "    Decline analysis program utilizing both Hyperbolic and Exponential",
    "    decline options with an economic limits option for both.",
};
constexpr std::string_view kAnyKey = "    Enter Any key";

constexpr std::string_view kNoticeHeading = "                                 **NOTICE**";
constexpr std::array<std::string_view, 7> kDisclaimer = {
    "              Some interpretations of the data rest on the user's opinions",
    "              about data that cannot be known for certain, about the",
    "              condition of the well and about other factors. The accuracy",
    "              or correctness of any interpretation is not guaranteed.",
    "              No liability is accepted for any loss, cost, damage or",
    "              expense that results from the use of this program or of any",
    "              interpretation made with it.",
};

// A start screen: empty lines, a heading, an empty line, the body, empty
// lines, and the wait for a key.
struct StartScreen {
  const platform::Wait& wait;
  int linesAbove;
  std::string_view heading;
  std::span<const std::string_view> body;
  int linesBelow;
};

void showStartScreen(Console& console, const StartScreen& page) {
  console.clearConsole();
  PrintStream& screen = console.screen();
  screen.emptyLines(page.linesAbove);
  screen.writeLine(page.heading);
  screen.emptyLines(1);
  for (std::string_view line : page.body) screen.writeLine(line);
  screen.emptyLines(page.linesBelow);
  screen.writeLine(kAnyKey);
  console.awaitKey(page.wait);
}

}  // namespace

DialogueState showTitleScreen(Console& console) {
  showStartScreen(console, {waits::kTitleScreen, 2, kTitle, kDescription, 6});
  return DialogueState::NoticeScreen;
}

DialogueState showNoticeScreen(Console& console) {
  showStartScreen(console, {waits::kNoticeScreen, 5, kNoticeHeading, kDisclaimer, 4});
  return DialogueState::IdentificationEntry;
}

DialogueState runState(DialogueState state, Console& console, BelkoRecords& records, platform::Printer& printer,
                       CsvTables* csv, Pictures* pictures) {
  switch (state) {
    case DialogueState::TitleScreen:
      return showTitleScreen(console);
    case DialogueState::NoticeScreen:
      return showNoticeScreen(console);
    case DialogueState::IdentificationEntry:
      return runIdentification(console, records.economics);
    case DialogueState::EconomicEntry:
      return runEconomicEntry(console, records.economics, records.history);
    case DialogueState::DataPointEntry:
      return runDataPointPass(console, records.history, records.fit, pictures ? &pictures->history : nullptr);
    case DialogueState::ZeroEntryNotice:
      return showZeroEntryNotice(console);
    case DialogueState::CurveFitting:
      solveFit(records.fit, producingMonths(records.history));
      if (csv) csv->writeWell(records);
      if (pictures && pictures->onScreen) showChart(console, pictures->display, fitsChart(records, pictures->history));
      return DialogueState::MainMenu;
    case DialogueState::MainMenu:
      return runMainMenu(console, records);
    case DialogueState::HyperbolicProjection:
      return runProjection(console, records, printer, DeclineCurve::Hyperbolic, csv, pictures);
    case DialogueState::ExponentialProjection:
      return runProjection(console, records, printer, DeclineCurve::Exponential, csv, pictures);
    case DialogueState::EconomicLimitMenu:
      return runEconomicLimitMenu(console, records, printer, csv, pictures);
    case DialogueState::ParameterMenu:
      return runParameterMenu(console, records.economics);
    case DialogueState::ProgramEnd:
      break;
  }
  return DialogueState::ProgramEnd;
}

int runBelko(platform::Terminal& terminal, platform::Printer& printer, std::ostream* csv, Pictures* pictures,
             const platform::WellKept* kept) {
  Console console(terminal);
  BelkoRecords records;
  records.history.keepBarrels = csv != nullptr;
  std::optional<CsvTables> tables;
  if (csv) tables.emplace(*csv, kept);
  DialogueState state = DialogueState::TitleScreen;
  // A run whose input has ended goes no further than the state it was in.
  while (state != DialogueState::ProgramEnd && !console.inputEnded()) {
    state = runState(state, console, records, printer, tables ? &*tables : nullptr, pictures);
  }
  // The state ends only on an answer that ends it.
  console.sessionEnded();
  console.flush();
  return 0;
}

}  // namespace belko
