#include "gas/report.h"

#include <cstdint>
#include <memory>
#include <string>

#include "gas/figures.h"
#include "gas/projection.h"

namespace tarvo {

namespace {

constexpr const char* kTopLines = "\n\n\n\n\n";
constexpr const char* kHeaderLine = "          %s\n";
constexpr const char* kTitle = "\n\n                         Calculated parameters from data input\n\n";
constexpr const char* kColumnHeads = "                    BHP           Z           P/Z           Prod.mcf\n\n";
constexpr const char* kPointRow = "                   %5.0f         %3.3f       %5.0f       %12.0f\n";
constexpr const char* kProjectionHeading = "\n                         Projected production at P/Z indicated\n\n";
constexpr const char* kProjectionRow = "               P/Z= %4.0f                  Cumulative mcf= %12.0f";
constexpr const char* kAbandonment = "                        Cumulative mcf at %4.0f psia = %12.0f\n";

// The line count of the first point row: the lines above it on page one.
constexpr std::uint16_t kFirstRowLine = 19;
// A row past this line starts a new page.
constexpr std::uint16_t kLastRowLine = 58;
// Blank lines at the top of every page after the first.
constexpr std::uint16_t kTopMargin = 6;
// The report goes to the job this many bytes at a time, and at its two
// flushes.
constexpr std::size_t kChunk = 1 << 16;

// The printer stream of one report: gathered, and handed to the job when a
// chunk is full or when flushed.
class ReportStream {
 public:
  explicit ReportStream(platform::PrintJob& job) : job_(job) {}

  void write(const std::string& text) {
    gathered_ += text;
    if (gathered_.size() >= kChunk) flush();
  }

  void flush() {
    if (gathered_.empty()) return;
    job_.write(gathered_);
    gathered_.clear();
  }

  // One row of a page: a form feed first when the page is full, then the
  // top margin of a new page.
  void writeRow(const std::string& row) {
    if (line_ > kLastRowLine) {
      write("\f");
      line_ = 0;
    }
    for (; line_ < kTopMargin; ++line_) write("\n");
    write(row);
    ++line_;
  }

  void setLine(std::uint16_t line) { line_ = line; }
  void countLine() { ++line_; }

 private:
  platform::PrintJob& job_;
  std::string gathered_;
  std::uint16_t line_ = 0;
};

// The projection rows are paged with the point rows; the abandonment line
// follows them unpaged.
class ProjectionReport : public ProjectionWriter {
 public:
  explicit ProjectionReport(ReportStream& report) : report_(report) {}

  void missing(std::string_view reason) override {
    report_.writeRow(std::string(reason) + "\n");
    report_.flush();
  }

  void row(const ProjectionRow& row) override {
    line_.clear();
    appendFigures(line_, kProjectionRow, {row.pz, row.cumulativeMcf});
    line_ += '\n';
    report_.writeRow(line_);
  }

  void cut(std::string_view reason) override { report_.writeRow(std::string(reason) + "\n"); }

  void abandonment(double psia, double cumulativeMcf) override {
    report_.flush();
    // Not paged; in double precision, where the screen shows single.
    report_.write("\n\n");
    line_.clear();
    appendFigures(line_, kAbandonment, {psia, cumulativeMcf});
    report_.write(line_);
  }

 private:
  ReportStream& report_;
  std::string line_;
};

void printProjection(ReportStream& report, const GasWellStudy& study) {
  report.write(kProjectionHeading);
  report.countLine();  // the heading counts as one line
  ProjectionReport writer(report);
  writeProjection(study, writer);
}

}  // namespace

platform::Status printReport(platform::Printer& printer, const GasWellStudy& study) {
  const std::unique_ptr<platform::PrintJob> job = printer.startJob();
  ReportStream report(*job);
  const WellHeader& header = study.header;
  report.write(kTopLines);
  for (const std::string* text :
       {&header.operatorName, &header.wellName, &header.location, &header.county, &header.state}) {
    report.write(format(kHeaderLine, text->c_str()));
  }
  report.write(kTitle);
  report.write(kColumnHeads);
  report.setLine(kFirstRowLine);
  std::string row;
  for (int k = 0; k < study.points.count; ++k) {
    const PressurePoint& point = study.points.rows[k];
    row.clear();
    appendFigures(row, kPointRow, {point.bottomHolePressure, point.z, point.pz, point.cumulativeMcf});
    report.writeRow(row);
  }
  printProjection(report, study);
  report.write("\f");
  report.flush();
  return job->finish();
}

}  // namespace tarvo
