#pragma once

#include <string>

#include "oil/month_loop.h"
#include "oil/records.h"
#include "oil/typed_input.h"
#include "platform/pictures/picture_files.h"
#include "platform/pictures/plot.h"

// The decline chart: the monthly production as points on a logarithmic rate
// axis against the months, the hyperbolic and the exponential curve over the
// history, and for a projection its months beyond the history to the end of
// its pass, with the economic limit marked on a limit pass. Drawn on the
// graphics screen (--chart) after the fits and after each projection's
// totals, and written as an SVG file for each projection (--svg DIR).
// Nothing is kept but what a column of the chart needs: the history and a
// pass's months are thinned as they come.

namespace belko {

// The history as typed, thinned.
struct ChartHistory {
  float firstMonthIndex = 0;  // of the first production figure
  float firstYear = 0;
  platform::ThinSeries figures{1024, 1};  // x the month number, y its barrels
  float lastMonth = 0;                // the history's last month, shut in or not

  // A new data point pass from the calendar's month and year.
  void start(const ProductionHistory& history);
  void add(float x, float barrels) {
    figures.add(x, barrels);
    lastMonth = x;
  }
  // A month shut in has no point (none at zero on a logarithmic axis), but
  // the history and its curves reach it.
  void addShutIn(float x) { lastMonth = x; }
};

// A projection's months, another sink of the one month loop.
class ChartPass : public TableSink {
 public:
  void start(DeclineCurve curve, StoppingRule rule);
  void monthRow(const BelkoRecords& records) override;
  void periodLine(PeriodKind, const PeriodSums&) override {}
  void stopLine(const TableStop& stop) override;

  DeclineCurve curve = DeclineCurve::Hyperbolic;
  StoppingRule rule = StoppingRule::Count;
  platform::ThinSeries months{1024, 1};  // x the curve's month, y its barrels
  bool limitReached = false;
  float limitX = 0;
  std::string stop;  // why the table stopped early, or empty
};

// The chart after the fits, without a projection.
platform::Chart fitsChart(const BelkoRecords& records, const ChartHistory& history);
// The chart of a projection's pass.
platform::Chart projectionChart(const BelkoRecords& records, const ChartHistory& history, const ChartPass& pass);

// "Jan 90": the month and year of a month counted from 0 at the first
// production figure, as the screen's table shows them.
std::string chartMonthLabel(const ChartHistory& history, double month);

// What BELKO draws and writes, for the whole run.
struct Pictures {
  platform::Display display;  // what the screen can show
  bool onScreen = false;  // --chart
  platform::PictureFolder svgFolder;  // --svg DIR, or empty
  ChartHistory history;
  ChartPass pass;
  int projections = 0;  // projection files written so far
  bool problemTold = false;

  bool wanted() const { return onScreen || !svgFolder.empty(); }
};

// The chart on the graphics screen until a key, then the text screen again;
// a display without graphics is passed over.
void showChart(Console& console, const platform::Display& display, const platform::Chart& chart);

// After a projection's totals: its SVG file where a folder was given (the
// first file that cannot be written told on a line of the screen), and its
// chart on the screen with --chart.
void showPassPictures(Console& console, const BelkoRecords& records, Pictures& pictures);

}  // namespace belko
