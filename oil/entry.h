#pragma once

#include <string_view>

#include "oil/records.h"
#include "oil/typed_input.h"

// The operator and the well, then the economic values, the number of points
// and the production figures, as asked after the identification and again
// after a zero entry.

namespace belko {

// Why a typed value cannot be taken, or empty when it can.
// The fit needs two points at least, and a count that the points reach.
std::string_view pointCountRefusal(float count);

// The operator and the well name; an operator of exactly "0" ends the run.
DialogueState runIdentification(Console& console, WellEconomics& economics);
DialogueState runEconomicEntry(Console& console, WellEconomics& economics, ProductionHistory& history);
struct ChartHistory;
// With a chart history, each figure goes to it too.
DialogueState runDataPointPass(Console& console, ProductionHistory& history, DeclineFit& fit,
                               ChartHistory* chart = nullptr);
DialogueState showZeroEntryNotice(Console& console);

}  // namespace belko
