// The chart as a console drawn cell by cell (the Windows console) shows it:
// the graphics screen the terminal keeps, as console cells, is the laid-out
// picture.
#include <gtest/gtest.h>

#include <vector>

#include "gas/chart.h"
#include "platform/pictures/plot.h"
#include "platform/terminal/console_cells.h"
#include "tests/support/scripted_terminal.h"

namespace {

class CellGraphicsDevice : public testing_support::CapturedDevice {
 public:
  // Asks the terminal for cells in place of escape sequences, which is why the byte count is
  // checked to be zero below.
  platform::Rendering rendering() const override { return platform::Rendering::kCells; }
  void present(const platform::ScreenGrid&, const platform::GraphicsScreen* graphics) override {
    // A presentation without a graphics screen leaves the cells alone, so they hold the last
    // graphics picture shown.
    if (graphics) platform::graphicsCells(*graphics, cells);
    graphicsPresented += graphics != nullptr;
  }
  platform::ConsoleCells cells;
  int graphicsPresented = 0;
};

TEST(ConsoleChart, TheCellsAreTheLaidOutPicture) {
  // Six made-up points are put straight into the series, so the test depends on no pressure or
  // trend calculation.
  const std::vector<float> x = {0, 1000000, 2000000, 2600000, 3200000, 5770700};
  const std::vector<float> y = {3500, 2900, 2300, 1700, 1100, 116};
  tarvo::GasWellStudy study;
  study.header.operatorName = "ACME GAS";
  for (std::size_t k = 0; k < x.size(); ++k) {
    study.chart.cumulative[k] = x[k];
    study.chart.pz[k] = y[k];
  }
  study.chart.count = static_cast<std::int16_t>(x.size());
  const platform::Result<platform::Chart> chart = tarvo::pzScreenChart(study);
  ASSERT_TRUE(chart);
  // One chart is laid out with both optional flags set, with one and with none.
  for (const platform::Display display : {platform::Display{true, true, true}, platform::Display{true, false, true},
                                      platform::Display{true, false, false}}) {
    testing_support::ScriptedKeys keys(testing_support::typed(""));
    CellGraphicsDevice device;
    platform::Terminal terminal(keys, device);
    terminal.enterGraphics();
    const platform::Result<platform::DrawnChart> drawn = platform::layChart(*chart, display, 80, 25);
    ASSERT_TRUE(drawn);
    platform::drawPicture(terminal, drawn->picture);
    terminal.flush();
    // Must hold before the cells are read, as nothing has filled them otherwise.
    ASSERT_GT(device.graphicsPresented, 0);
    EXPECT_EQ(device.bytes, "") << "a console of cells is sent no bytes";
    int marked = 0;
    for (int r = 0; r < platform::kScreenRows; ++r) {
      for (int c = 0; c < platform::kScreenColumns; ++c) {
        const platform::Cell& expected = drawn->picture.at(r, c);
        const platform::ConsoleCell& shown = platform::cellAt(device.cells, r, c);
        ASSERT_EQ(static_cast<char32_t>(shown.character), expected.character)
            << "row " << r << ", column " << c << ", unicode " << display.unicode;
        // The colour is compared just where a character stands, since a blank shows no foreground
        // colour.
        if (expected.character != U' ') {
          EXPECT_EQ(shown.colour, expected.colour) << "row " << r << ", column " << c;
          ++marked;
        }
      }
    }
    // Two blank pictures would also agree cell for cell, so more than 100 of the 2,000 cells must
    // hold a character.
    EXPECT_GT(marked, 100) << "a chart was drawn";
  }
}

}  // namespace
