#pragma once

#include "oil/fit.h"
#include "oil/records.h"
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
  float menuSelection = 0;
};

DialogueState showTitleScreen(Console& console);
DialogueState showNoticeScreen(Console& console);
DialogueState runIdentification(Console& console, WellEconomics& economics);
// The net price and the monthly interest rate from the economics as they
// stand; done at every showing of the main menu.
void deriveMenuValues(WellEconomics& economics);
DialogueState runMainMenu(Console& console, BelkoRecords& records);

// One state of the dialogue.
DialogueState runState(DialogueState state, Console& console, BelkoRecords& records);

// The whole dialogue, from the title screen to its end; the exit status.
int runBelko(platform::Terminal& terminal);
