/*
 * Words and writes what surrounds a projection's table: the equation's heading, the fitted
 * equation and three total lines. The label functions pick a wording by curve and by screen or
 * paper, and the caller hands the chosen pair to writeTotals. The totals come from the projection
 * records, so they are those of the pass that ran last.
 */
#include "oil/summary.h"

#include <array>

#include "oil/economics.h"
#include "oil/fit.h"
#include "oil/month_step.h"

namespace belko {

namespace {

constexpr std::array<std::string_view, 2> kEquationHeadings = {"Hyperbolic decline equation:",
                                                               "Exponential decline equation:"};

// Either way the total starts in zone 5, column 57.
constexpr std::array<TotalLabels, 2> kScreenTotalLabels = {{
    {"      Total projected cumulative production = ", "      Accrued Dollars to revenue interest   = "},
    {"      Total projected cumulative production =", "      Accrued Dollars to revenue interest   ="},
}};
// The rows differ only in the capital P of the exponential one.
constexpr std::array<TotalLabels, 2> kPaperTotalLabels = {{
    {"      Total projected cumulative production =", "      Accrued Dollars to revenue interest   ="},
    {"      Total projected cumulative Production =", "      Accrued Dollars to revenue interest   ="},
}};
constexpr std::string_view kDiscountedLabel = "      Cum. to revenue interest discounted @";
constexpr std::string_view kPercentEquals = "%=";

void writeTotalLine(PrintStream& stream, float total) {
  // Moves on from wherever the label ended, so the label must already be on the line.
  stream.nextZone();
  stream.writeNumber(wholeBelow(total));
  stream.endLine();
}

}  // namespace

TotalLabels screenTotalLabels(DeclineCurve curve) { return forCurve(curve, kScreenTotalLabels); }

// Borrows the exponential row whatever the curve, so a change to that row shows here too.
TotalLabels unpaddedScreenTotalLabels() { return forCurve(DeclineCurve::Exponential, kScreenTotalLabels); }

TotalLabels paperTotalLabels(DeclineCurve curve) { return forCurve(curve, kPaperTotalLabels); }

std::string_view equationHeading(DeclineCurve curve) { return forCurve(curve, kEquationHeadings); }

// Each number brings its own sign place and closing blank, so the literals need none: an exponent
// of 0.25 gives "*X^ .25 ".
void writeEquation(PrintStream& stream, const DeclineFit& fit, DeclineCurve curve) {
  stream.writeText("Y=");
  stream.writeNumber(curveFactor(fit, curve));
  if (curve == DeclineCurve::Hyperbolic) {
    stream.writeText("*X^");
    stream.writeNumber(fit.hyperbolicExponent);
  } else {
    stream.writeText("*e^(");
    stream.writeNumber(fit.exponentialRate);
    stream.writeText("*X)");
  }
  stream.endLine();
}

void writeTotals(PrintStream& stream, const BelkoRecords& records, const TotalLabels& labels) {
  const ProjectionState& p = records.projection;
  stream.writeText(labels.production);
  writeTotalLine(stream, p.cumBarrels);
  stream.emptyLine();
  stream.writeText(labels.dollars);
  writeTotalLine(stream, p.cumDollars);
  stream.emptyLine();
  stream.writeText(kDiscountedLabel);
  // The label takes 43 columns; with " 10 " and "%=" the line stands at 49, still short of zone 5.
  stream.writeNumber(discountPercent(records.economics));
  stream.writeText(kPercentEquals);
  writeTotalLine(stream, p.cumDiscounted);
}

}  // namespace belko
