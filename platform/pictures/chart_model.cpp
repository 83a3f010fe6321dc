/*
 * Turns a chart's numbers into axes, tick labels and thinned points, without touching a screen or
 * a file. scaleAxis and logAxis choose an Axis whose ends lie on multiples of its step, and
 * axisTicks, tickLabel and axisFraction rely on that when they count ticks, choose decimals and
 * place values. ThinSeries takes points one at a time into a bounded row of columns, and line,
 * marks and firsts read points back from what those columns kept. Apart from ThinSeries, which
 * holds its own state, the functions depend on nothing but their arguments.
 */
#include "platform/pictures/chart_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace platform {

namespace {

// Labels go to thousands when the axis reaches this far.
constexpr double kThousandsFrom = 10000;
// Labels this large, or ticks this fine, are written with an exponent.
constexpr double kExponentFrom = 1e7;
constexpr double kFinestPlainStep = 1e-4;
// Bounds the tick list when an axis has a step that is tiny against its span.
constexpr std::size_t kMostTicks = 64;
// Two ends held to this are at most 2e300 apart, below the largest double (about 1.8e308), so
// their difference cannot overflow.
constexpr double kWidestLinear = 1e300;
// The narrowest span a linear axis has: a step of a finer one, or of values
// near the smallest double, would be no number.
constexpr double kNarrowestLinear = 1e-290;
// Decades a logarithmic axis reaches at the most, either side of 1.
constexpr double kMostDecades = 300;

// Groups only the digits between the sign and the point. In "-12345.5" the point is at 6; after
// the "2" three digits are left, so a comma follows: "-12,345.5".
std::string withThousands(const std::string& figure) {
  const std::size_t sign = figure[0] == '-' ? 1 : 0;
  const std::size_t point = std::min(figure.find('.'), figure.size());
  std::string out = figure.substr(0, sign);
  for (std::size_t k = sign; k < point; ++k) {
    out += figure[k];
    const std::size_t left = point - k - 1;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out + figure.substr(point);
}

// 10 to a whole power, the double nearest it. pow(10, n) is not rounded
// alike by every C library (MinGW's gives 1.0000000000000026e-25 for
// 10^-25), and an axis's ends and ticks are written into pictures, which
// must be the same bytes wherever they are made; reading "1e-25" back is
// correctly rounded everywhere.
double powerOfTen(double exponent) {
  // The exponent is made a whole number first, as to_string of a double would write "-25.000000".
  // Text that from_chars finds out of range leaves the value at 1.
  const std::string text = "1e" + std::to_string(std::lround(exponent));
  double value = 1;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

// Spreads the span over ticks - 1 steps and rounds the step up to 1, 2, 5 or 10 times a power of
// ten. For 0 to 97 with 6 ticks the rough step is 19.4, its fraction 1.94, so the step is 20 and
// the axis runs from 0 to 100.
Axis scaleAxis(double smallest, double largest, int ticks) {
  // Figures without a value stand for nothing; the rest are held where a
  // span between them is still a number.
  if (!(smallest == smallest) || !(largest == largest)) smallest = largest = 0;
  smallest = std::clamp(smallest, -kWidestLinear, kWidestLinear);
  largest = std::clamp(largest, -kWidestLinear, kWidestLinear);
  if (smallest > largest) std::swap(smallest, largest);
  // Equal values would give a span of 0 and a logarithm of 0 below. They are padded by a tenth of
  // their size, 50 becoming 45 to 55, and 0 becomes -1 to 1.
  if (!(largest > smallest)) {
    const double pad = smallest == 0 ? 1 : std::fabs(smallest) * 0.1;
    smallest -= pad;
    largest += pad;
  }
  if (!(largest - smallest >= kNarrowestLinear)) {
    // Halved before adding, so that the sum of two large ends cannot overflow.
    const double middle = smallest / 2 + largest / 2;
    smallest = middle - kNarrowestLinear / 2;
    largest = middle + kNarrowestLinear / 2;
  }
  const double rough = (largest - smallest) / std::max(ticks - 1, 1);
  const double magnitude = powerOfTen(std::floor(std::log10(rough)));
  const double fraction = rough / magnitude;
  const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
  Axis axis;
  axis.step = nice * magnitude;
  // A little slack, so that 0.9 / 0.1 = 9.000000000000002 ends at 0.9.
  axis.low = std::floor(smallest / axis.step + 1e-9) * axis.step;
  axis.high = std::ceil(largest / axis.step - 1e-9) * axis.step;
  if (!(axis.high > axis.low)) axis.high = axis.low + axis.step;
  // The ends and the step keep their true values; only tickLabel divides, and the axis title has
  // to name the unit.
  if (std::max(std::fabs(axis.low), std::fabs(axis.high)) >= kThousandsFrom) axis.labelDivisor = 1000;
  // No "-0" at the bottom of an axis that starts at 0.
  if (axis.low == 0) axis.low = 0;
  return axis;
}

// Works in exponents and turns them into powers of ten at the end. For 0.03 to 450 the exponents
// are -2 and 3; with 6 ticks one decade a step is enough, and the axis runs from 0.01 to 1000.
Axis logAxis(double smallest, double largest, int ticks) {
  if (!(smallest > 0) || !std::isfinite(smallest)) smallest = largest > 0 && std::isfinite(largest) ? largest : 1;
  if (!(largest >= smallest) || !std::isfinite(largest)) largest = smallest;
  double low = std::clamp(std::floor(std::log10(smallest) + 1e-9), -kMostDecades, kMostDecades);
  double high = std::clamp(std::ceil(std::log10(largest) - 1e-9), -kMostDecades, kMostDecades);
  if (!(high > low)) high = low + 1;
  const double decades = high - low;
  const int most = std::max(ticks - 1, 1);
  double step = 1;
  // The first step that covers the decades in at most ticks - 1 intervals wins: 5 decades with 4
  // ticks allow 3 intervals, so the step is 2.
  for (double nice : {1.0, 2.0, 3.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
    step = nice;
    if (decades / nice <= most) break;
  }
  Axis axis;
  axis.logarithmic = true;
  axis.step = step;
  // Both ends move outward to multiples of the step, as axisTicks counts in whole steps from 0:
  // exponents -2 to 3 with a step of 2 become -2 to 4.
  axis.low = powerOfTen(std::floor(low / step) * step);
  axis.high = powerOfTen(std::ceil(high / step) * step);
  return axis;
}

// Each tick is a whole number times the step, not the last tick plus the step, so rounding errors
// do not add up along the axis.
std::vector<double> axisTicks(const Axis& axis) {
  std::vector<double> ticks;
  if (axis.logarithmic) {
    const long first = std::lround(std::log10(axis.low) / axis.step);
    const long last = std::lround(std::log10(axis.high) / axis.step);
    for (long k = first; k <= last && ticks.size() < kMostTicks; ++k)
      ticks.push_back(powerOfTen(static_cast<double>(k) * axis.step));
    return ticks;
  }
  const long first = std::lround(axis.low / axis.step), last = std::lround(axis.high / axis.step);
  for (long k = first; k <= last && ticks.size() < kMostTicks; ++k) ticks.push_back(static_cast<double>(k) * axis.step);
  return ticks;
}

std::string tickLabel(const Axis& axis, double value) {
  char text[64];
  if (axis.logarithmic) {
    if (value >= kExponentFrom || value < kFinestPlainStep) {
      std::snprintf(text, sizeof text, "%.0E", value);
      return text;
    }
    // A power of ten below 1 needs as many decimals as its exponent: 0.01 gives 2.
    const int decimals = value >= 1 ? 0 : static_cast<int>(std::lround(-std::log10(value)));
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return withThousands(text);
  }
  const double shown = value / axis.labelDivisor;
  const double step = axis.step / axis.labelDivisor;
  if (std::fabs(shown) >= kExponentFrom || (step < kFinestPlainStep && shown != 0)) {
    std::snprintf(text, sizeof text, "%.3g", shown);
    return text;
  }
  // Decimals come from the step, so all labels of an axis written this way have the same number: a
  // step of 0.05 gives 2, a step of 20 gives 0. The slack keeps a logarithm just under a whole
  // number from adding a decimal.
  const int decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 6);
  std::snprintf(text, sizeof text, "%.*f", decimals, shown);
  std::string label = text;
  // A small negative value may round to "-0.0"; without a digit above 0 the sign is dropped.
  if (label[0] == '-' && label.find_first_of("123456789") == std::string::npos) label.erase(0, 1);
  return withThousands(label);
}

double axisFraction(const Axis& axis, double value) {
  double fraction = 0;
  if (axis.logarithmic) {
    // Written as a negation so that a value that is not a number is caught too, before its
    // logarithm is taken.
    if (!(value > axis.low)) return 0;
    fraction = (std::log10(value) - std::log10(axis.low)) / (std::log10(axis.high) - std::log10(axis.low));
  } else {
    fraction = (value - axis.low) / (axis.high - axis.low);
  }
  // clamp would hand on a value that is not a number, so it is replaced first.
  if (!(fraction == fraction)) return 0;
  return std::clamp(fraction, 0.0, 1.0);
}

ThinSeries::ThinSeries(int columns, double width)
    : capacity_(std::max(columns, 2)), startWidth_(width > 0 && std::isfinite(width) ? width : 1),
      width_(startWidth_) {
  columns_.reserve(static_cast<std::size_t>(capacity_));
}

// The lowest and highest values stay as they were until the next add, which starts them afresh
// because the count is 0.
void ThinSeries::clear() {
  columns_.clear();
  count_ = 0;
  width_ = startWidth_;
}

// `next` must hold the points that came after those of `into`, as its last point becomes the last
// of both. On equal y the earlier point is kept.
void ThinSeries::merge(Column& into, const Column& next) {
  if (next.count == 0) return;
  if (into.count == 0) {
    into = next;
    return;
  }
  into.count += next.count;
  into.last = next.last;
  const Point low = next.low.y < into.low.y ? next.low : into.low;
  const Point high = next.high.y > into.high.y ? next.high : into.high;
  into.low = low;
  into.high = high;
  into.lowFirst = low.x <= high.x;
}

// Finds the point's column by its distance from the first x, widening the columns when it lies
// past the last. With 4 columns of width 1 from 0, x = 9 would fall in column 9; at width 2 in
// column 4, still outside; at width 4 in column 2.
void ThinSeries::add(double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return;
  if (count_ == 0) {
    firstX_ = lastX_ = x;
    lowY_ = highY_ = y;
  }
  lastX_ = std::max(x, lastX_);
  lowY_ = std::min(lowY_, y);
  highY_ = std::max(highY_, y);
  ++count_;
  double at = std::floor((x - firstX_) / width_);
  // Twice as wide until the point falls in a column; a span beyond reason
  // (a double overflowing) is put in the last column.
  for (int doubling = 0; at >= capacity_ && doubling < 2100; ++doubling) {
    std::vector<Column> wider;
    wider.reserve(static_cast<std::size_t>(capacity_));
    // Neighbours are merged in pairs from the first column, which matches the doubled width
    // because both count from firstX_. An odd last column passes on alone.
    for (std::size_t k = 0; k < columns_.size(); k += 2) {
      Column column = columns_[k];
      if (k + 1 < columns_.size()) merge(column, columns_[k + 1]);
      wider.push_back(column);
    }
    columns_ = std::move(wider);
    width_ *= 2;
    at = std::floor((x - firstX_) / width_);
  }
  const std::size_t index = static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(capacity_ - 1)));
  // Columns skipped by a gap in x are made empty; the readers leave them out by their count of 0.
  if (columns_.size() <= index) columns_.resize(index + 1);
  Column point;
  point.count = 1;
  point.first = point.last = point.low = point.high = {x, y};
  merge(columns_[index], point);
}

std::vector<Point> ThinSeries::line() const {
  std::vector<Point> points;
  for (const Column& column : columns_) {
    if (column.count == 0) continue;
    points.push_back(column.first);
    // Two points are already the column's first and last; only from three on can the lowest or
    // highest be another one.
    if (column.count > 2) {
      points.push_back(column.lowFirst ? column.low : column.high);
      points.push_back(column.lowFirst ? column.high : column.low);
    }
    if (column.count > 1) points.push_back(column.last);
  }
  return points;
}

std::vector<Point> ThinSeries::marks() const {
  std::vector<Point> points;
  for (const Column& column : columns_) {
    if (column.count == 0) continue;
    if (column.count == 1) {
      points.push_back(column.first);
      continue;
    }
    points.push_back(column.lowFirst ? column.low : column.high);
    points.push_back(column.lowFirst ? column.high : column.low);
  }
  return points;
}

std::vector<Point> ThinSeries::firsts() const {
  std::vector<Point> points;
  for (const Column& column : columns_)
    if (column.count > 0) points.push_back(column.first);
  return points;
}

std::string wholeFigure(double value) {
  if (!std::isfinite(value)) return "-";
  char text[64];
  // Below this the plain figure has at most 19 digits and a sign, well within the buffer.
  if (std::fabs(value) >= 1e18) {
    std::snprintf(text, sizeof text, "%.2E", value);
    return text;
  }
  std::snprintf(text, sizeof text, "%.0f", value);
  std::string figure = text;
  // A value such as -0.4 is printed as "-0".
  if (figure == "-0") figure = "0";
  return withThousands(figure);
}

}  // namespace platform
