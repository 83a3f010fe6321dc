// Files named in any language, on both builds: under Wine the Windows build
// goes through the wide API with the same names.
#include "platform/base/files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/base/system_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace platform {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("files-test-" + std::to_string(std::hash<std::string>{}(
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name())));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // A UTF-8 path in the test's folder.
  std::string in(const std::string& name) const { return utf8Path(folder_) + "/" + name; }
  std::filesystem::path folder_;
};

const char* const kNames[] = {"José.tarvo", "日本.csv", "井 1 with blanks.txt", "plain.txt"};

TEST_F(FilesTest, AFileNamedInAnyLanguageIsWrittenReadAndFoundByItsName) {
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    const std::string path = in(name);
    std::FILE* file = openFile(path, "ab");
    ASSERT_NE(file, nullptr);
    ASSERT_GE(std::fputs("line\n", file), 0);
    std::fclose(file);
    // The name on disk is the name given, not its bytes in a code page.
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      found = found || utf8Path(entry.path().filename()) == name;
    EXPECT_TRUE(found);
    EXPECT_EQ(std::filesystem::file_size(filePath(path)), 5u);
    std::FILE* again = openFile(path, "rb");
    ASSERT_NE(again, nullptr);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof text, again), 5u);
    std::fclose(again);
    EXPECT_EQ(std::string(text), "line\n");
  }
}

TEST_F(FilesTest, AFileThatCannotBeOpenedGivesNull) {
  EXPECT_EQ(openFile(in("no such folder/日本.txt"), "rb"), nullptr);
}

TEST(SystemText, AnEnvironmentValueInAnyLanguage) {
  const std::string value = "C:\\users\\José\\日本.txt";
#ifdef _WIN32
  ::SetEnvironmentVariableW(L"FILES_TEST_SETTING", L"C:\\users\\Jos\u00e9\\\u65e5\u672c.txt");
#else
  ::setenv("FILES_TEST_SETTING", value.c_str(), 1);
#endif
  EXPECT_EQ(environmentValue("FILES_TEST_SETTING"), value);
  EXPECT_EQ(environmentValue("FILES_TEST_SETTING_NOT_SET"), std::nullopt);
}

}  // namespace
}  // namespace platform
