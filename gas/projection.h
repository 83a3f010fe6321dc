#pragma once

#include <string>
#include <string_view>

#include "gas/study.h"
#include "gas/trend.h"

// A pass's projection as the screen, the report and the table file set it
// down: one walk of its rows, handed in order to a writer, with the texts
// that stand in for figures that cannot be shown.

namespace tarvo {

// What a writer does with each part of the projection.
class ProjectionWriter {
 public:
  virtual ~ProjectionWriter() = default;
  // The pass has no usable trend line: said in place of every row and of
  // the abandonment figure, and nothing follows.
  virtual void missing(std::string_view reason) = 0;
  virtual void row(const ProjectionRow& row) = 0;
  // After the last row, when the row limit or a stalled decrement ended the
  // rows before abandonment.
  virtual void cut(std::string_view reason) = 0;
  // Last: the cumulative production at the abandonment pressure, in double
  // precision.
  virtual void abandonment(double psia, double cumulativeMcf) = 0;
};

// Walks the pass's projection once, from the last point's P/Z less one
// decrement down to abandonment, handing each part to the writer as it is
// made: a long projection is never held whole.
void writeProjection(const GasWellStudy& study, ProjectionWriter& writer);

// What is said in place of the projection when the pass has no usable
// trend line; empty when it has one.
std::string missingProjectionText(TrendStatus status);
// Said after the last row when the rows stopped before abandonment.
std::string projectionCutText(const ProjectionSequence& projection);

}  // namespace tarvo
