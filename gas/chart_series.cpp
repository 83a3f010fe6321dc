/*
 * Fills study.chart, the series the chart is drawn from, narrowing each pair of values to float.
 * chartMeasuredPoints starts the count again from 0 and so must run first; chartProjection adds
 * behind whatever is there.
 */
#include "gas/chart_series.h"

#include <algorithm>
#include <cfloat>

#include "gas/trend.h"

namespace tarvo {

namespace {

void append(ChartSeries& chart, double cumulativeMcf, double pz) {
  chart.cumulative[chart.count] = toSingle(cumulativeMcf);
  chart.pz[chart.count] = toSingle(pz);
  ++chart.count;
}

}  // namespace

float toSingle(double value) {
  constexpr double kLargest = FLT_MAX;
  // Casting a double beyond float's range is undefined, so 1e300 is brought down to FLT_MAX first.
  return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

void chartMeasuredPoints(GasWellStudy& study) {
  study.chart.count = 0;
  for (int k = 0; k < study.points.count; ++k) {
    append(study.chart, study.points.rows[k].cumulativeMcf, study.points.rows[k].pz);
  }
}

void chartProjection(GasWellStudy& study) {
  // A line whose status is BeyondRange stops here too, leaving the measured points alone.
  if (study.trend.status != TrendStatus::Fitted) return;
  ProjectionSequence projection(study);
  // Room is kept for the abandonment point; the rest of the rows are left
  // unmade.
  while (study.chart.count < kChartCapacity - 1) {
    const auto row = projection.next();
    if (!row) break;
    append(study.chart, row->cumulativeMcf, row->pz);
  }
  append(study.chart, abandonmentMcf(study), study.request.abandonmentPsia);
}

}  // namespace tarvo
