#pragma once

#include <string>
#include <string_view>

#include "platform/files/well_answers.h"

// A TARVO well as a CSV file: its named values ("depth (ft),5000") and one
// table of readings, a row each. The names are matched without regard to
// case, blanks or the unit in parentheses; the table's columns come in any
// order, and other columns are passed over.

namespace tarvo {

// The names a well file's values and columns go by, as --csv writes them.
namespace well_names {
inline constexpr std::string_view kOperator = "operator";
inline constexpr std::string_view kWell = "well";
inline constexpr std::string_view kLocation = "location";
inline constexpr std::string_view kCounty = "county";
inline constexpr std::string_view kState = "state";
inline constexpr std::string_view kMeasuredAt = "pressures measured at";  // formation, tubing head
inline constexpr std::string_view kLiquids = "liquids";                   // yes, no
inline constexpr std::string_view kDepth = "depth (ft)";
inline constexpr std::string_view kFormationTemperature = "formation temperature (\xC2\xB0" "F)";
inline constexpr std::string_view kPressureBase = "pressure base (psia)";
// Asked at each pass; a file's value answers the first, and is what a field
// (--field) projects to.
inline constexpr std::string_view kAbandonmentPressure = "abandonment pressure (psig)";
inline constexpr std::string_view kReadingsTable = "readings";
inline constexpr std::string_view kPressure = "pressure (psig)";
inline constexpr std::string_view kTemperature = "temperature (\xC2\xB0" "F)";
inline constexpr std::string_view kProduction = "cumulative production (mcf)";
inline constexpr std::string_view kGasGravity = "gas gravity";
inline constexpr std::string_view kApiGravity = "API gravity";
inline constexpr std::string_view kGasFluidRatio = "gas-fluid ratio (cu.ft./bbl)";
inline constexpr std::string_view kFormation = "formation";
inline constexpr std::string_view kTubingHead = "tubing head";
}  // namespace well_names

// The most readings a well holds.
inline constexpr unsigned kMostReadings = 36;

// The file's values as the dialogue's answers, in the order it asks them
// (the start screens' keys first), or the file's faults. Only the file's
// own rules are checked here (names, cells, numbers, the count of
// readings); the dialogue's own rules are checked by a run of it.
// A table with a well column (platform/tables/well_groups.h) holds one
// well, or the well named by wellName: the rows of others are passed over.
platform::WellAnswers readWellFile(std::string_view bytes, std::string_view wellName = {});

// A table that --csv writes after the well's (its name without blanks and
// case): passed over when the file is read.
bool isResultTable(std::string_view name);

// Whether a name (csvName's form: "depthft") is one of the file's named
// values: before the table, or an export's column of one value a well.
bool isValueName(std::string_view name);

}  // namespace tarvo
