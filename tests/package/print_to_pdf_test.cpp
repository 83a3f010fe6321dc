// Printed reports made into PDF files by the recipes that the manual pages
// and the README give, sent the way the programs send them: through the
// printer setting's command.
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/printing/printer.h"
#include "tests/e2e/tmux_session.h"
#include "tests/package/package_support.h"

namespace {

using package::shell;

// The printer settings as the programs see them.
const std::string kTarvoRecipe = "|enscript -B -q -p - | ps2pdf - report.pdf";
// BELKO's report begins with the printer's set-up command on a line of its
// own, ends its lines with CR LF and ends with a form feed and a line end,
// which would start an empty last page.
const std::string kBelkoRecipe =
    "|tr -d '\\r' | sed '1{/^\\x1bN\\x06$/d};${/^\\f$/d}' | enscript -B -q -p - | ps2pdf - report.pdf";

struct Pdf {
  int pages = 0;
  std::vector<std::string> pageTexts;  // pdftotext of each page
};

Pdf readPdf(const std::string& path) {
  Pdf pdf;
  const e2e::ScriptRun info = shell("pdfinfo " + e2e::quoted(path));
  const size_t at = info.output.find("Pages:");
  if (at == std::string::npos) return pdf;
  pdf.pages = std::atoi(info.output.c_str() + at + 6);
  for (int page = 1; page <= pdf.pages; ++page)
    pdf.pageTexts.push_back(shell("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                                  e2e::quoted(path) + " -")
                                .output);
  return pdf;
}

// Sends the bytes through the printer layer with the setting, run in a
// scratch folder, and reads the PDF that the recipe left there.
Pdf printThrough(const std::string& setting, const std::string& bytes) {
  const std::string folder = e2e::temporaryFolder();
  char* before = ::getcwd(nullptr, 0);
  EXPECT_EQ(::chdir(folder.c_str()), 0);
  platform::SystemPrinter printer(platform::parsePrinterSetting(setting.c_str()));
  const platform::Status outcome = printer.print(bytes);
  EXPECT_TRUE(outcome.ok()) << outcome.reason();
  EXPECT_EQ(::chdir(before), 0);
  std::free(before);
  Pdf pdf = readPdf(folder + "/report.pdf");
  shell("rm -rf " + e2e::quoted(folder));
  return pdf;
}

std::string pagesText(const Pdf& pdf) {
  std::string all;
  for (size_t k = 0; k < pdf.pageTexts.size(); ++k)
    all += "--- page " + std::to_string(k + 1) + " ---\n" + pdf.pageTexts[k];
  return all;
}

// Each page holds the texts expected on it and none expected on another.
void expectPages(const Pdf& pdf, const std::vector<std::vector<std::string>>& expected) {
  ASSERT_EQ(pdf.pages, static_cast<int>(expected.size())) << "pages expected " << expected.size() << ", made "
                                                          << pdf.pages << ":\n"
                                                          << pagesText(pdf);
  for (size_t page = 0; page < expected.size(); ++page)
    for (size_t other = 0; other < expected.size(); ++other)
      for (const std::string& text : expected[other])
        EXPECT_EQ(package::blanksRunTogether(pdf.pageTexts[page]).find(package::blanksRunTogether(text)) !=
                      std::string::npos,
                  page == other)
            << "[" << text << "] expected on page " << other + 1 << " only; the PDF:\n"
            << pagesText(pdf);
}

struct FixtureCase {
  const char* name;
  std::string recipe;
  const char* fixture;
  std::vector<std::vector<std::string>> pages;
};

void PrintTo(const FixtureCase& c, std::ostream* out) { *out << c.name; }

class PrintToPdf : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(PrintToPdf, EveryFormFeedStartsANewPageAndNothingElseDoes) {
  const FixtureCase& c = GetParam();
  expectPages(printThrough(c.recipe, package::fixture(c.fixture)), c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, PrintToPdf,
    ::testing::Values(
        FixtureCase{"TarvoReportWithAPageBreak",
                    kTarvoRecipe,
                    "tarvo_report.txt",
                    {{"Acme Gas Co", "Calculated parameters from data input", "P/Z= 1321"},
                     {"P/Z=  821", "Cumulative mcf at  115 psia =      6192432"}}},
        // One page: the set-up command is not printed as text, and the closing
        // form feed leaves no empty page after it.
        FixtureCase{"BelkoReportOnOnePage",
                    kBelkoRecipe,
                    "belko_report.txt",
                    {{"Operator  Acme Oil", "Hyperbolic projection", "Accrued      583"}}}),
    [](const ::testing::TestParamInfo<FixtureCase>& info) { return info.param.name; });

TEST(PrintToPdf, BelkoSetUpCommandIsNotPrinted) {
  const Pdf pdf = printThrough(kBelkoRecipe, package::fixture("belko_report.txt"));
  ASSERT_EQ(pdf.pages, 1) << pagesText(pdf);
  EXPECT_EQ(pdf.pageTexts[0].find("033"), std::string::npos) << pagesText(pdf);
  EXPECT_EQ(pdf.pageTexts[0].find("N\n"), std::string::npos) << pagesText(pdf);
}

// TARVO's own report of 36 points: the table and three projection rows fill
// the first page, and the fourth row opens the second.
TEST(PrintToPdf, TarvoReportOfThirtySixPointsHasTwoPages) {
  std::string script = "  ";                                // the two start screens
  script += "Acme Gas Co\nSmith #1\nSec 12\nHale\nTexas\n";  // the header
  script += "1";                                             // formation pressures
  script += "5000\n150\n14.65\n36\n";                        // depth, temperature, base, points
  for (int k = 0; k < 36; ++k)                               // psig, well-head deg F, mcf, gravity
    script += std::to_string(3000 - 50 * k) + "\n70\n" + std::to_string(100000 * k) + "\n0.7\n";
  script += "100\n100\n";  // P/Z step, abandonment psig
  script += "  ny";        // past the table and the projection, no graph, a print-out
  script += "0\n";         // a zero step ends

  const std::string folder = e2e::temporaryFolder();
  const e2e::ScriptRun run = e2e::runWithInput(
      "cd " + e2e::quoted(folder) + " && TARVO_PRINTER=" + e2e::quoted(kTarvoRecipe) + " " + TARVO_PROGRAM, script);
  ASSERT_EQ(run.status, 0) << run.errors;
  const Pdf pdf = readPdf(folder + "/report.pdf");
  shell("rm -rf " + e2e::quoted(folder));
  expectPages(pdf, {{"Acme Gas Co", "Calculated parameters from data input", "Projected production at P/Z indicated"},
                    {"Cumulative mcf at  115 psia ="}});
}

// The recipes shown to users are the ones tested here: each document's
// setting, evaluated by the shell as a user's paste would be, gives the
// tested value.
TEST(PrintToPdf, TheDocumentsShowTheTestedRecipes) {
  struct Shown {
    const char* document;
    const char* variable;
    std::string recipe;
  };
  for (const Shown& shown : {Shown{"README.md", "TARVO_PRINTER", kTarvoRecipe},
                             Shown{"README.md", "BELKO_PRINTER", kBelkoRecipe},
                             Shown{"man/tarvo.1", "TARVO_PRINTER", kTarvoRecipe},
                             Shown{"man/belko.1", "BELKO_PRINTER", kBelkoRecipe}}) {
    const std::string text = std::string(shown.document).rfind("man/", 0) == 0
                                 ? package::renderedPage(shown.document)
                                 : package::sourceFile(shown.document);
    EXPECT_EQ(package::shownSetting(text, shown.variable, ".pdf"), shown.recipe)
        << shown.variable << " in " << shown.document;
  }
}

}  // namespace
