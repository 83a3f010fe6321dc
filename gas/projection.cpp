/*
 * Turns a pass's trend into one fixed run of writer calls, so that every output shows the same
 * rows and the same wording: either one missing call, or the rows, a possible cut and the
 * abandonment figure.
 */
#include "gas/projection.h"

#include "gas/figures.h"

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
  // Stalling is tested first because the row-limit text serves for every other cut.
  if (projection.stalled()) return "Stopped: a decrement this small does not change P/Z.";
  return format("Stopped after %ld rows; a larger decrement reaches abandonment.", kMaxProjectionRows);
}

void writeProjection(const GasWellStudy& study, ProjectionWriter& writer) {
  if (study.trend.status != TrendStatus::Fitted) {
    writer.missing(missingProjectionText(study.trend.status));
    return;
  }
  ProjectionSequence projection(study);
  while (const auto row = projection.next()) writer.row(*row);
  if (projection.cut()) writer.cut(projectionCutText(projection));
  // Sent after a cut walk too: the figure is computed from the study, not from the last row
  // reached.
  writer.abandonment(study.request.abandonmentPsia, abandonmentMcf(study));
}

}  // namespace tarvo
