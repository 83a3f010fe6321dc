// The SVG writer from arbitrary charts: series of one point or many, axes
// linear or logarithmic scaled to values that are 0, negative, 1e30, 1e-30,
// all equal, or any double (NaN and infinities among them), with texts of
// any bytes. The picture must look like well-formed XML (tags that nest and
// close, quoted attributes, text with no bare '<' or '&'), hold no "nan" or
// "inf" anywhere, put every point inside the plot, and stay within a size
// linear in what it is given (kFixedBytes, plus so much per point, tick and
// text byte). A long series thinned as the programs thin theirs keeps to
// its columns.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_session.h"
#include "platform/pictures/chart_model.h"
#include "platform/pictures/svg_chart.h"

namespace {

// The bound: a picture without series, then each thing it is given.
constexpr std::size_t kFixedBytes = 8192;
constexpr std::size_t kBytesPerTick = 320;    // a grid line and its label
constexpr std::size_t kBytesPerPoint = 240;   // a mark, and its place on the line
constexpr std::size_t kBytesPerItem = 400;    // a series' key, an upright, a note
constexpr std::size_t kBytesPerTextByte = 6;  // '"' written as &quot;

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  bool more() const { return at_ < size_; }
  // A value: one of the awkward ones, or the next eight bytes as a double.
  double value() {
    static constexpr double kAwkward[] = {0, 1, -1, 1e30, -1e30, 1e-30, -1e-30, 1e300, -1e300, 5e-324,
                                          1.7976931348623157e308, 0.1, 1000, 12345.678, 1e7, 1e18, 14.65, 2500};
    const uint8_t kind = byte();
    if (kind < 200) return kAwkward[kind % std::size(kAwkward)];
    double raw = 0;
    unsigned char bits[sizeof raw] = {};
    for (unsigned char& b : bits) b = byte();
    std::memcpy(&raw, bits, sizeof raw);
    return raw;
  }
  // A text of up to 40 bytes; no 'n' or 'i' of either case, so that a
  // "nan" or "inf" in the picture is the writer's.
  std::string text() {
    std::string out;
    for (int length = byte() % 41; length > 0 && more(); --length) {
      char c = static_cast<char>(byte());
      if (c == 'n' || c == 'N' || c == 'i' || c == 'I') c = '_';
      out += c;
    }
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

bool hasWord(const std::string& svg, const char* word) {
  std::string lower(svg);
  for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower.find(word) != std::string::npos;
}

// Tags that nest and close, attributes quoted, no bare '<' or '&' in text.
std::string xmlProblem(const std::string& svg) {
  if (svg.rfind("<?xml ", 0) != 0) return "no XML declaration";
  std::vector<std::string> open;
  std::size_t at = svg.find("?>");
  if (at == std::string::npos) return "the declaration is not closed";
  at += 2;
  bool root = false;
  while (at < svg.size()) {
    const char c = svg[at];
    if (c == '&') {
      const std::size_t end = svg.find(';', at);
      const std::string entity = end == std::string::npos ? "" : svg.substr(at, end - at + 1);
      if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;") return "a bare &";
      at = end + 1;
      continue;
    }
    if (c == '>') return "a bare >";
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') return "a control character";
    if (c != '<') {
      if (open.empty() && c != '\n') return "text outside the root";
      ++at;
      continue;
    }
    const bool closing = at + 1 < svg.size() && svg[at + 1] == '/';
    std::size_t k = at + (closing ? 2 : 1);
    const std::size_t nameStart = k;
    while (k < svg.size() && (std::isalnum(static_cast<unsigned char>(svg[k])) || svg[k] == ':' || svg[k] == '-')) ++k;
    const std::string name = svg.substr(nameStart, k - nameStart);
    if (name.empty()) return "a tag without a name";
    bool selfClosing = false;
    // Attributes: name="value" with no '<' or '"' in the value.
    for (;;) {
      while (k < svg.size() && svg[k] == ' ') ++k;
      if (k >= svg.size()) return "a tag not closed";
      if (svg[k] == '>') break;
      if (svg.compare(k, 2, "/>") == 0) {
        selfClosing = true;
        ++k;
        break;
      }
      if (closing) return "attributes on a closing tag";
      const std::size_t attribute = k;
      while (k < svg.size() && svg[k] != '=' && svg[k] != ' ' && svg[k] != '>') ++k;
      if (k == attribute || k + 1 >= svg.size() || svg[k] != '=' || svg[k + 1] != '"') return "an attribute not quoted";
      const std::size_t end = svg.find('"', k + 2);
      if (end == std::string::npos) return "an attribute not closed";
      if (svg.substr(k + 2, end - k - 2).find('<') != std::string::npos) return "a '<' in an attribute";
      k = end + 1;
    }
    at = k + 1;
    if (closing) {
      if (open.empty() || open.back() != name) return "</" + name + "> closes what is not open";
      open.pop_back();
    } else if (!selfClosing) {
      if (open.empty() && root) return "a second root";
      root = true;
      open.push_back(name);
    }
  }
  if (!open.empty()) return "<" + open.back() + "> is not closed";
  if (!root) return "no root";
  return {};
}

// How each axis was asked for, for a failure's message.
std::string asked;

platform::Axis axisOver(Bytes& in, double low, double high) {
  const uint8_t how = in.byte();
  const int ticks = static_cast<int>(how % 24) - 2;
  // Now and then an axis of values of its own, not the data's.
  if (how & 0x40) {
    low = in.value();
    high = in.value();
  }
  char text[160];
  std::snprintf(text, sizeof text, "%s(%.17g, %.17g, %d) ", (how & 0x80) ? "logAxis" : "scaleAxis", low, high, ticks);
  asked += text;
  return (how & 0x80) ? platform::logAxis(low, high, ticks) : platform::scaleAxis(low, high, ticks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  asked.clear();
  platform::Chart chart;
  std::size_t textBytes = 0;
  auto text = [&in, &textBytes] {
    std::string t = in.text();
    textBytes += t.size();
    return t;
  };
  chart.title = text();
  chart.subTitle = text();
  chart.xTitle = text();
  chart.yTitle = text();
  const uint8_t shape = in.byte();
  if (shape % 16 == 0) chart.problem = text();

  std::size_t points = 0;
  double lowX = 0, highX = 0, lowY = 0, highY = 0;
  bool any = false;
  const int seriesCount = shape / 16 % 5;
  for (int s = 0; s < seriesCount; ++s) {
    platform::Series series;
    series.name = text();
    const uint8_t style = in.byte();
    series.mark = static_cast<platform::Mark>(style % 6);
    series.stroke = static_cast<platform::Stroke>(style / 6 % 4);
    series.colour = static_cast<int>(in.byte() % 9) - 1;
    const uint8_t count = in.byte();
    if (count < 128) {
      // Points given one by one.
      for (int k = count % 24; k > 0 && in.more(); --k) series.points.push_back({in.value(), in.value()});
    } else {
      // Many points from a start and a step, as a long table brings them.
      const std::size_t many = 1 + (static_cast<std::size_t>(count - 128) << 4);
      const double x = in.value(), y = in.value(), dx = in.value(), dy = in.value();
      const bool thinned = style / 24 % 2 == 1;
      const int columns = 8 << (style / 48 % 4);
      platform::ThinSeries thin(columns, std::fabs(dx));
      for (std::size_t k = 0; k < many; ++k) {
        const platform::Point p{x + dx * static_cast<double>(k), y + dy * static_cast<double>(k)};
        if (thinned) {
          thin.add(p.x, p.y);
        } else {
          series.points.push_back(p);
        }
      }
      // Thinned as a program's long table is: so many columns, each its
      // first, last, lowest and highest point at the most.
      if (thinned) {
        series.points = style % 2 == 0 ? thin.line() : thin.marks();
        const std::size_t most = static_cast<std::size_t>(style % 2 == 0 ? 4 : 2) * static_cast<std::size_t>(columns);
        if (series.points.size() > most)
          fuzzing::fail("a thinned series of more points than its columns hold", std::to_string(series.points.size()));
      }
    }
    for (const platform::Point& p : series.points) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      if (!any) lowX = highX = p.x, lowY = highY = p.y;
      any = true;
      lowX = std::min(lowX, p.x), highX = std::max(highX, p.x);
      lowY = std::min(lowY, p.y), highY = std::max(highY, p.y);
    }
    points += series.points.size();
    chart.series.push_back(std::move(series));
  }
  for (int k = in.byte() % 3; k > 0; --k) chart.uprights.push_back({in.value(), text()});
  for (int k = in.byte() % 3; k > 0; --k) chart.notes.push_back(text());
  chart.x = axisOver(in, lowX, highX);
  chart.y = axisOver(in, lowY, highY);
  const std::size_t items = chart.series.size() + chart.uprights.size() + chart.notes.size();

  for (const platform::Axis& axis : {chart.x, chart.y}) {
    if (!std::isfinite(axis.low) || !std::isfinite(axis.high) || !std::isfinite(axis.step) || !(axis.high > axis.low))
      fuzzing::fail("an axis without a span", asked + "gives " + std::to_string(axis.low) + " to " + std::to_string(axis.high));
  }
  for (const platform::Series& series : chart.series) {
    for (const platform::Point& p : series.points) {
      const platform::Point at = platform::svgPosition(chart, p);
      if (!(at.x >= platform::kSvgPlotLeft && at.x <= platform::kSvgPlotRight && at.y >= platform::kSvgPlotTop &&
            at.y <= platform::kSvgPlotBottom))
        fuzzing::fail("a point outside the plot", std::to_string(at.x) + "," + std::to_string(at.y));
    }
  }

  const std::string svg = platform::svgChart(chart);
  if (hasWord(svg, "nan") || hasWord(svg, "inf")) fuzzing::fail("a figure without a value in the picture", svg);
  if (const std::string problem = xmlProblem(svg); !problem.empty()) fuzzing::fail(problem.c_str(), svg);
  const std::size_t ticks = platform::axisTicks(chart.x).size() + platform::axisTicks(chart.y).size();
  const std::size_t bound = kFixedBytes + kBytesPerTick * ticks + kBytesPerPoint * points + kBytesPerItem * items +
                            kBytesPerTextByte * textBytes;
  if (svg.size() > bound)
    fuzzing::fail("a picture larger than its bound", std::to_string(svg.size()) + " > " + std::to_string(bound));
  return 0;
}
