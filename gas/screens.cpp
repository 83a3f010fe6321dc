#include "gas/screens.h"

#include "gas/pressure.h"
#include "gas/trend.h"

namespace tarvo {

std::string missingProjectionText(TrendStatus status) {
  switch (status) {
    case TrendStatus::SameProduction: return "No trend line: every point has the same cumulative production.";
    case TrendStatus::FlatPz: return "No trend line: P/Z does not change with production.";
    case TrendStatus::Unfittable: return "No trend line: these productions are too large or too close together to fit.";
    case TrendStatus::BeyondRange: return "No projection: the production it gives is too large to show.";
    case TrendStatus::Fitted: break;
  }
  return {};
}

std::string projectionCutText(const ProjectionSequence& projection) {
  if (projection.stalled()) return "Stopped: a decrement this small does not change P/Z.";
  return format("Stopped after %ld rows; a larger decrement reaches abandonment.", kMaxProjectionRows);
}

void showPzTable(Console& console, const GasWellStudy& study) {
  static constexpr const char* kTitle = "\n\n                    Calculated parameters from data input";
  static constexpr const char* kColumnHeads = "\n\n              BHP            Z           P/Z           Prod.mcf ";
  static constexpr const char* kRow = "             %5.0f          %3.3f      %5.0f       %12.0f\n";
  static constexpr const char* kUnsettled = "Point No. %d did not settle in %d rounds; its BHP is the last estimate.\n";
  static constexpr const char* kContinue = "Enter any key to continue ";

  const WellHeader& header = study.header;
  console.clearAndHome();
  for (const std::string* text :
       {&header.operatorName, &header.wellName, &header.location, &header.county, &header.state}) {
    console.writef("%s\n", text->c_str());
  }
  console.write(kTitle);
  console.write(kColumnHeads);
  console.write("\n\n");
  std::string row;
  for (int k = 0; k < study.points.count; ++k) {
    const PressurePoint& point = study.points.rows[k];
    row.clear();
    appendFigures(row, kRow, {point.bottomHolePressure, point.z, point.pz, point.cumulativeMcf});
    console.write(row);
  }
  for (int k = 0; k < study.points.count; ++k) {
    if (!study.points.rows[k].bottomHoleSettled) console.writef(kUnsettled, k + 1, kMaxColumnRounds);
  }
  console.write("\n\n");
  console.write(kContinue);
  console.waitForKey();
}

void showProjection(Console& console, const GasWellStudy& study) {
  static constexpr const char* kHeading = "                    Projected production at P/Z indicated\n\n";
  static constexpr const char* kRow = "          P/Z =     %4.0f          Cum. mcf =     %12.0f";
  static constexpr const char* kAbandonment = "\n\n               Cumulative mcf at %4.0f psia = %12.0f\n";
  console.clearForPrompt();
  console.write(kHeading);
  if (study.trend.status != TrendStatus::Fitted) {
    console.write(missingProjectionText(study.trend.status) + "\n");
    return;
  }
  // Each row goes to the terminal as it is made, which sends the rows on a
  // piece at a time: a long projection is never held whole.
  ProjectionSequence projection(study);
  std::string text;
  while (const auto row = projection.next()) {
    text.clear();
    appendFigures(text, kRow, {row->pz, row->cumulativeMcf});
    console.writeTableRow(text);
  }
  if (projection.cut()) console.write(projectionCutText(projection) + "\n");
  // Shown in single precision; the printed report shows it in double.
  const float abandonment = static_cast<float>(abandonmentMcf(study));
  text.clear();
  appendFigures(text, kAbandonment, {study.request.abandonmentPsia, abandonment});
  console.write(text);
  console.write("\n");
}

}  // namespace tarvo
