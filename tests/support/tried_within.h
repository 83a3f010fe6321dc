#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "platform/files/dry_run.h"

namespace testing_support {

// The run that tries a well's values, which must return: one that has not
// returned within ten seconds asks again for ever, and the test process
// ends there with the failure rather than hang the suite.
inline std::vector<platform::WellFault> triedWithin(const platform::WellAnswers& well,
                                                    const std::function<void(platform::Terminal&)>& dialogue,
                                                    const std::string& what) {
  std::packaged_task<std::vector<platform::WellFault>()> run([&] { return platform::dryRunRefusals(well, dialogue); });
  std::future<std::vector<platform::WellFault>> faults = run.get_future();
  std::thread runner(std::move(run));
  if (faults.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    std::fprintf(stderr, "the run that tries the values did not return: %s\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  runner.join();
  return faults.get();
}

// The run ended before each of a whole well's answers in turn (its series
// left out), then after each row of its series; and each line answer in
// turn replaced by one the dialogue refuses. Every run returns, those that
// end with no fault, those with a refused answer with one at most.
inline void expectReturnsWhereverTheAnswersEnd(const platform::WellAnswers& whole,
                                               const std::function<void(platform::Terminal&)>& dialogue,
                                               const std::string& refusedText) {
  auto expectNoFault = [&dialogue](const platform::WellAnswers& well, const std::string& what) {
    const std::vector<platform::WellFault> faults = triedWithin(well, dialogue, what);
    EXPECT_TRUE(faults.empty()) << what << ": " << (faults.empty() ? "" : faults.front().reason);
  };
  for (std::size_t k = 0; k <= whole.answers.size(); ++k) {
    platform::WellAnswers ended = whole;
    ended.answers.resize(k);
    if (k < whole.answers.size()) ended.series.table.rows = 0;
    expectNoFault(ended, "ended before answer " + std::to_string(k));
    if (k == whole.answers.size() || whole.answers[k].key) continue;
    platform::WellAnswers refused = whole;
    refused.answers[k].text = refusedText;
    const std::string what = "'" + refusedText + "' at " + whole.answers[k].wait;
    EXPECT_LE(triedWithin(refused, dialogue, what).size(), 1u) << what;
  }
  for (std::size_t rows = 0; rows <= whole.series.table.rows; ++rows) {
    platform::WellAnswers ended = whole;
    ended.series.table.rows = rows;
    expectNoFault(ended, "ended after row " + std::to_string(rows) + " of the series");
  }
}

}  // namespace testing_support
