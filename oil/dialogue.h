#pragma once

#include <span>
#include <string_view>

#include "oil/fit.h"
#include "oil/records.h"
#include "platform/printer.h"
#include "platform/terminal.h"

class Console;

// Where the dialogue is. Each state's function does its screen and returns
// the state that follows.
enum class DialogueState {
  TitleScreen,
  NoticeScreen,
  IdentificationEntry,
  EconomicEntry,
  DataPointEntry,
  ZeroEntryNotice,
  CurveFitting,
  MainMenu,
  HyperbolicProjection,
  ExponentialProjection,
  EconomicLimitMenu,
  ParameterMenu,
  ProgramEnd,
};

// Everything a run keeps, from start to exit.
struct BelkoRecords {
  WellEconomics economics;
  ProductionHistory history;
  DeclineFit fit;
  ProjectionState projection;
  float menuSelection = 0;
};

// A menu on a cleared screen: empty lines, the title, empty lines, the
// items, empty lines, and the number typed at "Select ".
struct MenuScreen {
  int linesAbove;
  std::string_view title;
  int linesBetween;
  std::span<const std::string_view> items;
  int linesBelow;
};
float askMenuSelection(Console& console, const MenuScreen& menu);

DialogueState showTitleScreen(Console& console);
DialogueState showNoticeScreen(Console& console);
DialogueState runIdentification(Console& console, WellEconomics& economics);
// The net price and the monthly interest rate from the economics as they
// stand; done at every showing of the main menu.
void deriveMenuValues(WellEconomics& economics);
DialogueState runMainMenu(Console& console, BelkoRecords& records);

// One state of the dialogue; reports go to the printer.
DialogueState runState(DialogueState state, Console& console, BelkoRecords& records, platform::Printer& printer);

// The whole dialogue, from the title screen to its end; the exit status.
int runBelko(platform::Terminal& terminal, platform::Printer& printer);
