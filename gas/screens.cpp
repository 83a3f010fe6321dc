/*
 * Puts a pass's results on the terminal as two screens, formatted from a study that has already
 * been computed. The table screen loops over the points itself. The projection screen instead lets
 * writeProjection walk the rows and call back into a ProjectionScreen, which can feed a second
 * writer from the same walk. The trend must therefore be fitted before showProjection is called.
 */
#include "gas/screens.h"

#include "gas/figures.h"
#include "gas/pressure.h"
#include "gas/projection.h"
#include "gas/waits.h"

namespace tarvo {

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
  // A second loop, so that the notes stand below the finished table and do not break its rows. The
  // flag starts true, so a point is named here only after something has cleared it; k + 1 turns
  // index 0 into Point No. 1.
  for (int k = 0; k < study.points.count; ++k) {
    if (!study.points.rows[k].bottomHoleSettled) console.writef(kUnsettled, k + 1, kMaxColumnRounds);
  }
  console.write("\n\n");
  console.write(kContinue);
  console.waitForKey(waits::kTablesKey);
}

namespace {

// The projection screen's texts.
constexpr const char* kProjectionHeading = "                    Projected production at P/Z indicated\n\n";
// No line end here, unlike the abandonment text: the row goes to writeTableRow, not to write.
constexpr const char* kProjectionRow = "          P/Z =     %4.0f          Cum. mcf =     %12.0f";
constexpr const char* kAbandonmentLine = "\n\n               Cumulative mcf at %4.0f psia = %12.0f\n";

// The rows go to the terminal as they are made, which sends them on a piece
// at a time; each part to the writer alongside first, when there is one.
class ProjectionScreen : public ProjectionWriter {
 public:
  // The writer alongside is borrowed and may be null; it must outlive the walk.
  ProjectionScreen(Console& console, ProjectionWriter* alongside) : console_(console), alongside_(alongside) {}

  void missing(std::string_view reason) override {
    if (alongside_) alongside_->missing(reason);
    writeLine(reason);
  }

  void row(const ProjectionRow& row) override {
    if (alongside_) alongside_->row(row);
    text_.clear();
    appendFigures(text_, kProjectionRow, {row.pz, row.cumulativeMcf});
    console_.writeTableRow(text_);
  }

  void cut(std::string_view reason) override {
    if (alongside_) alongside_->cut(reason);
    writeLine(reason);
  }

  // The writer alongside gets the full double before the narrowing. A float holds about seven
  // digits, so 123456789 mcf shows here as 123456792. For a Fitted trend, fitPzTrend has checked
  // that the figure is within FLT_MAX, so it stays finite.
  void abandonment(double psia, double cumulativeMcf) override {
    if (alongside_) alongside_->abandonment(psia, cumulativeMcf);
    // Shown in single precision; the printed report shows it in double.
    const float shown = static_cast<float>(cumulativeMcf);
    text_.clear();
    appendFigures(text_, kAbandonmentLine, {psia, shown});
    console_.write(text_);
    console_.write("\n");
  }

 private:
  void writeLine(std::string_view text) {
    console_.write(text);
    console_.write("\n");
  }

  Console& console_;
  ProjectionWriter* const alongside_;
  std::string text_;
};

}  // namespace

// Returns without waiting, so the caller can still add a line under the rows before the key clears
// them.
void showProjection(Console& console, const GasWellStudy& study, ProjectionWriter* alongside) {
  console.clearForPrompt();
  console.write(kProjectionHeading);
  ProjectionScreen screen(console, alongside);
  writeProjection(study, screen);
}

}  // namespace tarvo
