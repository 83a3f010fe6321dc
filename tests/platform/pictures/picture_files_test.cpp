/*
 * Exercises the writing of chart files into a folder: which names count as a chart's, when a write
 * is refused because the name leads to another file of the run, and which reason is given when a
 * write fails. Tests that touch the disk work in a Folder, a temporary directory with a "charts"
 * folder inside, which is removed when the object goes out of scope. They build a PictureFolder on
 * it, call writePicture and read the results back with contents.
 */
#include "platform/pictures/picture_files.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Owns a temporary directory for one test and turns a name into a path within it. Pass it by
// reference, as the cases below do: a copy's destructor would remove the directory as well.
class Folder {
 public:
  Folder() : path_(fs::temp_directory_path() / ("picture-files-test-" + std::to_string(std::random_device{}()))) {
    fs::remove_all(path_);
    fs::create_directories(path_ / "charts");
  }
  ~Folder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    fs::remove_all(path_, error);
  }
  std::string operator()(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

std::string contents(const std::string& path) {
  // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
  // string, so a match with non-empty text also shows that the file exists.
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(PictureFiles, TheShapeOfAChartsFileName) {
  struct Case {
    const char* name;
    bool chart;
  };
  // The part before "-pass-" or "-projection-" may be empty, but the number may not, and the
  // ending must be exactly ".svg" in lower case.
  for (const Case& c : {Case{"Smith #1-pass-1.svg", true}, Case{"W-projection-12.svg", true}, Case{"-pass-3.svg", true},
                        Case{"W-pass-.svg", false}, Case{"W-pass-1.SVG", false}, Case{"W-pass-1.svg.bak", false},
                        Case{"W-pass1.svg", false}, Case{"W-projection-x.svg", false}, Case{"w.svg", false},
                        Case{"W-pass-1.csv", false}}) {
    EXPECT_EQ(platform::hasPictureShape(c.name), c.chart) << c.name;
  }
}

// A chart whose name turns out to be another file of the run (by a link,
// or by the very name) is refused, and that file left as it was.
TEST(PictureFiles, AChartNeverTakesThePlaceOfAnotherFileOfTheRun) {
  struct Case {
    const char* how;
    bool (*make)(const Folder&);  // false where the system cannot make it (a link under Wine)
    std::string named;  // the other file, as the command line named it
  };
  const Case cases[] = {
      {"a hard link",
       [](const Folder& in) {
         fs::create_hard_link(in("s.tarvo"), in("charts/W-pass-1.svg"));
         return true;
       },
       "s.tarvo"},
      {"a symbolic link",
       [](const Folder& in) {
         std::error_code error;
         fs::create_symlink(in("s.tarvo"), in("charts/W-pass-1.svg"), error);
         return !error;
       },
       "s.tarvo"},
      {"the same name", [](const Folder&) { return true; }, "charts/W-pass-1.svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const Folder in;
    // The temporary stream closes at the end of the statement, so the bytes are on file before a
    // link is made to it or its contents are read.
    std::ofstream(in("s.tarvo"), std::ios::binary) << "# tarvo session file\n";
    if (c.named != "s.tarvo") std::ofstream(in(c.named), std::ios::binary) << "# tarvo session file\n";
    if (!c.make(in)) continue;
    // The well file is listed first and does not exist, so the check has to get past an absent
    // entry to find the session file.
    const platform::PictureFolder folder(in("charts"), {{"the well file", in("w.csv")}, {"the session file", in(c.named)}});
    const platform::Status written = platform::writePicture(folder, "W-pass-1.svg", "<svg/>\n");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.reason(), "it is the session file");
    EXPECT_EQ(contents(in(c.named)), "# tarvo session file\n");
    // Read through the chart's name too: replacing the link with a new file would leave the
    // session file whole but change what this name holds.
    EXPECT_EQ(contents(in("charts/W-pass-1.svg")), "# tarvo session file\n");
    // Another name is written.
    ASSERT_TRUE(platform::writePicture(folder, "W-pass-2.svg", "<svg/>\n").ok());
    EXPECT_EQ(contents(in("charts/W-pass-2.svg")), "<svg/>\n");
  }
}

TEST(PictureFiles, WhyAChartCannotBeWritten) {
  const Folder in;
  // A directory in the chart's place makes the write fail.
  fs::create_directories(in("charts/W-pass-1.svg"));
  const platform::PictureFolder folder(in("charts"));
  EXPECT_EQ(platform::writePicture(folder, "W-pass-1.svg", "<svg/>\n").reason(), "it cannot be made");
  EXPECT_EQ(platform::writePicture(platform::PictureFolder(in("missing")), "W-pass-1.svg", "<svg/>\n").reason(),
            "it cannot be made");
  // writePicture gives the same general reason for a missing folder as for a blocked name;
  // checkPictureFolder is the one that names the folder.
  EXPECT_EQ(platform::checkPictureFolder(in("missing")).reason(), "the folder '" + in("missing") + "' does not exist");
  EXPECT_TRUE(platform::checkPictureFolder(in("charts")).ok());
}

}  // namespace
