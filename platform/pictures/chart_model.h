#pragma once

#include <functional>
#include <string>
#include <vector>

// What a chart shows, whatever draws it (the graphics screen or an SVG
// file): its titles, two axes with round ticks (linear, or logarithmic in
// decades), its series as marks and lines, upright marks across the plot and
// the notes of its corner. Pure: numbers and texts in, numbers and texts out.

namespace platform {

// One axis scaled to its data: from `low` to `high` in ticks `step` apart,
// labels divided by `labelDivisor`. A logarithmic axis goes from one power
// of ten to another, its ticks `step` decades apart.
struct Axis {
  double low = 0;
  double high = 1;
  double step = 1;
  double labelDivisor = 1;
  bool logarithmic = false;
};

// A linear axis over the values from `smallest` to `largest`, with about
// `ticks` round ticks. Equal values get a range around them.
Axis scaleAxis(double smallest, double largest, int ticks);
// A logarithmic axis from the power of ten at or below `smallest` to the
// one at or above `largest` (both above 0; otherwise 1 and 10 stand in),
// at least a decade, with at most `ticks` ticks on whole decades.
Axis logAxis(double smallest, double largest, int ticks);
// The tick values, low to high (at most 64).
std::vector<double> axisTicks(const Axis& axis);
// The label of a tick: round figures with thousands separated, "2,500";
// on a logarithmic axis "0.01", "100", "10,000" and from ten million on
// "1E+07".
std::string tickLabel(const Axis& axis, double value);
// Where a value lies along the axis, 0 at its low end and 1 at its high end,
// held to that range; on a logarithmic axis 0 and below lie on the floor.
// A value that is not a number lies at 0.
double axisFraction(const Axis& axis, double value);

struct Point {
  double x = 0;
  double y = 0;
};

// The points of a series as they come, x never falling, thinned to at most
// `columns` columns along x: each keeps its first and last point and its
// lowest and highest y, which is what a column of a picture shows. Memory
// stays the same however many points come. Points that are not finite are
// left out.
class ThinSeries {
 public:
  // The first column is `width` wide (above 0); columns double in width,
  // two becoming one, whenever the points pass the last one.
  explicit ThinSeries(int columns = 1024, double width = 1);
  void add(double x, double y);
  void clear();
  long count() const { return count_; }  // points taken
  bool empty() const { return count_ == 0; }
  // A line through the columns: first, lowest and highest (in the order
  // they came), last.
  std::vector<Point> line() const;
  // The points to mark: every point while each column holds one; otherwise
  // a column's lowest and highest.
  std::vector<Point> marks() const;
  // The first point of each column.
  std::vector<Point> firsts() const;
  double lowestY() const { return lowY_; }
  double highestY() const { return highY_; }
  double firstX() const { return firstX_; }
  double lastX() const { return lastX_; }

 private:
  struct Column {
    long count = 0;
    Point first, last, low, high;  // low before high when lowFirst
    bool lowFirst = true;
  };
  static void merge(Column& into, const Column& next);
  int capacity_;
  double startWidth_;
  double width_;
  std::vector<Column> columns_;
  long count_ = 0;
  double firstX_ = 0, lastX_ = 0, lowY_ = 0, highY_ = 0;
};

enum class Mark { None, Circle, Square, Triangle, Diamond, Tick };
enum class Stroke { None, Solid, Dashed, Dotted };

struct Series {
  std::string name;  // in the chart's key
  Mark mark = Mark::None;
  Stroke stroke = Stroke::None;
  int colour = -1;        // the screen's colour index; -1 the terminal's own
  char32_t ascii = U'*';  // its dots on a screen without braille
  std::vector<Point> points;
};

// An upright line across the plot at x, with its label.
struct UprightMark {
  double x = 0;
  std::string label;
};

struct Chart {
  std::string title;
  std::string subTitle;
  int titleColour = 6;  // the screen's colour index of both titles (dark yellow)
  bool keyShown = true;  // the key: each series by its character and name, then the upright marks
  std::string xTitle;
  std::string yTitle;
  Axis x, y;
  // The label of an x tick; tickLabel when not set.
  std::function<std::string(double)> xLabel;
  std::vector<Series> series;  // drawn in order: lines first, marks over them
  std::vector<UprightMark> uprights;
  std::vector<std::string> notes;  // the corner's lines: an equation, r²
  // Set when the chart cannot be drawn: said in place of the plot.
  std::string problem;

  std::string xTickLabel(double value) const { return xLabel ? xLabel(value) : tickLabel(x, value); }
};

// "1,234,567" for a figure rounded to a whole number; "1.23E+30" from a
// billion billion on; "-" for a figure that is not finite.
std::string wholeFigure(double value);

}  // namespace platform
