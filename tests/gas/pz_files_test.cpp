// Each pass's P/Z chart written into the SVG folder during the dialogue.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gas/tarvo.h"
#include "tests/gas/fixtures.h"

namespace {

using testing_support::RecordingPrinter;
using testing_support::ScriptedConsole;
using testing_support::typed;

// Answers for three points, then two passes. A pass here is a decrement, an abandonment pressure
// and four keys; the closing 0, typed where a third decrement is asked for, ends the session.
const std::string kTwoPasses = gas_testing::kPastStartScreens + gas_testing::kHeader + "1" + "5000\n200\n14.65\n3\n" +
                               "3000\n60\n0\n0.7\n" + "2500\n60\n1000000\n0.7\n" + "2000\n60\n2500000\n0.7\n" +
                               "500\n100\n" + "kknn" + "250\n100\n" + "kknn" + "0\n";

// Clears the folder before making it, so that charts left by an earlier run that stopped halfway
// cannot satisfy a test or spoil a check that a file is absent. Each test needs a name of its own.
std::filesystem::path freshFolder(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tarvo-svg-test-" + name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Read as binary so that the bytes compare as they were written. A file that cannot be opened
// gives an empty string, so a missing chart shows up as a failed search in the caller.
std::string contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The same keys are played with and without a folder. Equal device bytes show that a chart written
// without trouble leaves no trace on the screen.
TEST(TarvoSvg, EveryPassWritesItsChartAndTheScreensAreAsWithout) {
  const std::filesystem::path folder = freshFolder("passes");
  RecordingPrinter withPrinter, withoutPrinter;
  ScriptedConsole with{typed(kTwoPasses)}, without{typed(kTwoPasses)};
  EXPECT_EQ(runTarvo(with.terminal, withPrinter, {}, nullptr, folder.string()), 0);
  EXPECT_EQ(gas_testing::runSession(without, withoutPrinter), 0);
  EXPECT_EQ(with.device.bytes, without.device.bytes);
  for (const char* name : {"SMITH 1-pass-1.svg", "SMITH 1-pass-2.svg"}) {
    const std::string svg = contents(folder / name);
    EXPECT_NE(svg.find("<title>ACME GAS, SMITH 1 - SEC 12 T3N R4W, CADDO, OK</title>"), std::string::npos) << name;
    EXPECT_NE(svg.find("r\u00b2 = "), std::string::npos) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "SMITH 1-pass-3.svg"));
  std::filesystem::remove_all(folder);
}

// The folder named "missing" is never made, so both passes fail to write, yet the session must
// still end with 0.
TEST(TarvoSvg, AFileThatCannotBeWrittenIsToldOnceUnderTheProjection) {
  const std::filesystem::path folder = freshFolder("gone");
  RecordingPrinter printer;
  ScriptedConsole console{typed(kTwoPasses)};
  EXPECT_EQ(runTarvo(console.terminal, printer, {}, nullptr, (folder / "missing").string()), 0);
  const std::string told = "The chart file SMITH 1-pass-1.svg could not be written: it cannot be made.";
  const std::size_t first = console.device.bytes.find(told);
  ASSERT_NE(first, std::string::npos);
  // Starts just past the first message and leaves out the file name, so a message about the second
  // pass's chart would be found too.
  EXPECT_EQ(console.device.bytes.find("could not be written", first + told.size()), std::string::npos);
  std::filesystem::remove_all(folder);
}

// A pass's chart whose name is another file of the run (here the session
// file, by a hard link in the folder) is refused there, told once, and the
// dialogue goes on with the next pass's chart.
TEST(TarvoSvg, AChartWhoseNameIsAnotherFileOfTheRunIsRefusedAndToldOnce) {
  const std::filesystem::path folder = freshFolder("apart");
  const std::filesystem::path session = folder / "w.tarvo";
  std::ofstream(session, std::ios::binary) << "# tarvo session file\n";
  // A hard link is a second name for the same file, so comparing path texts would not reveal the
  // clash.
  std::filesystem::create_hard_link(session, folder / "SMITH 1-pass-1.svg");
  // The words paired with the path are the ones that come back at the end of the message.
  const platform::PictureFolder pictures(folder.string(), {{"the session file", session.string()}});
  RecordingPrinter printer;
  ScriptedConsole console{typed(kTwoPasses)};
  EXPECT_EQ(runTarvo(console.terminal, printer, {}, nullptr, pictures), 0);
  const std::string told = "The chart file SMITH 1-pass-1.svg could not be written: it is the session file.";
  const std::size_t first = console.device.bytes.find(told);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(console.device.bytes.find("could not be written", first + told.size()), std::string::npos);
  EXPECT_EQ(contents(session), "# tarvo session file\n");
  EXPECT_NE(contents(folder / "SMITH 1-pass-2.svg").find("</svg>"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
