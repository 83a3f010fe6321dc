/*
 * Lays dated rows out on a line of months by sorting indices, not the rows themselves, and giving
 * each month from the oldest to the newest one slot. orderMonths fills the slots and gathers the
 * faults; missingCount and missingText work from the slots afterwards. A slot holds an index into
 * the caller's vector, so it means something only while that vector keeps its order.
 */
#include "platform/tables/month_order.h"

#include <algorithm>
#include <numeric>

namespace platform {

namespace {

constexpr std::size_t kMostFaults = 10;

// Ordinals carry the year over: 1990-11 is 23890, three more is 23893, which gives 1991 and
// remainder 1, so 1991-02.
CalendarMonth monthAfter(CalendarMonth month, std::size_t count) {
  const long ordinal = month.ordinal() + static_cast<long>(count);
  return CalendarMonth{static_cast<std::int32_t>(ordinal / 12), static_cast<std::int32_t>(ordinal % 12) + 1};
}

}  // namespace

MonthOrder orderMonths(const std::vector<DatedRow>& rows) {
  MonthOrder order;
  if (rows.empty()) return order;
  std::vector<std::size_t> byTime(rows.size());
  std::iota(byTime.begin(), byTime.end(), std::size_t{0});
  // Stable, so among rows of one month the one given first takes the slot below.
  std::stable_sort(byTime.begin(), byTime.end(),
                   [&rows](std::size_t a, std::size_t b) { return rows[a].month < rows[b].month; });
  order.reordered = !std::is_sorted(rows.begin(), rows.end(),
                                    [](const DatedRow& a, const DatedRow& b) { return a.month < b.month; });
  order.newestFirst = rows.size() > 1;
  for (std::size_t k = 1; k < rows.size(); ++k) {
    order.newestFirst = order.newestFirst && rows[k].month < rows[k - 1].month;
  }
  order.first = rows[byTime.front()].month;
  const long first = order.first.ordinal();
  // Both ends count: 1990-01 to 1990-04 differ by 3 and need four slots.
  order.months.assign(static_cast<std::size_t>(rows[byTime.back()].month.ordinal() - first + 1), MonthOrder::kMissing);
  for (const std::size_t index : byTime) {
    std::size_t& slot = order.months[static_cast<std::size_t>(rows[index].month.ordinal() - first)];
    if (slot == MonthOrder::kMissing) {
      slot = index;
      continue;
    }
    // Two rows of a month: the later one in the file is refused.
    const long earlier = std::min(rows[slot].row, rows[index].row);
    // The slot keeps its first index, so rows 3, 5 and 7 of one month give faults at 5 and 7, both
    // naming 3.
    const long later = std::max(rows[slot].row, rows[index].row);
    if (order.faults.size() < kMostFaults) {
      order.faults.push_back(MonthOrder::Fault{
          later, monthText(rows[index].month) + " twice (rows " + std::to_string(earlier) + " and " +
                     std::to_string(later) + ")"});
    }
  }
  std::sort(order.faults.begin(), order.faults.end(),
            [](const MonthOrder::Fault& a, const MonthOrder::Fault& b) { return a.row < b.row; });
  return order;
}

std::size_t MonthOrder::missingCount() const {
  return static_cast<std::size_t>(std::count(months.begin(), months.end(), kMissing));
}

std::string MonthOrder::missingText(std::size_t count) const {
  std::string text;
  std::size_t told = 0, runs = 0;
  for (std::size_t k = 0; k < months.size(); ++k) {
    if (months[k] != kMissing) continue;
    std::size_t end = k;
    while (end + 1 < months.size() && months[end + 1] == kMissing) ++end;
    ++runs;
    if (told < count) {
      const CalendarMonth from = monthAfter(first, k);
      const CalendarMonth to = monthAfter(first, end);
      if (!text.empty()) text += "; ";
      text += end == k ? monthText(from) + " is missing" : monthText(from) + " to " + monthText(to) + " are missing";
      ++told;
    }
    // The loop's own step then lands past the gap, so each gap is counted once.
    k = end;
  }
  if (runs > told) text += "; " + std::to_string(runs - told) + (runs - told == 1 ? " more gap" : " more gaps");
  return text;
}

}  // namespace platform
