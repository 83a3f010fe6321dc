#pragma once

#include <string>

#include "gas/study.h"
#include "platform/pictures/chart_model.h"

// A pass's P/Z chart as a picture for a file: the readings as points against
// cumulative production, the fitted line from the first reading to the
// abandonment P/Z, the projection's rows along it, the gas in place where
// the line meets zero, the well's header as the title and the equation and
// r² in a corner. Its projection comes from one walk of the pass's rows
// (a writer of writeProjection), thinned to the picture's resolution.

namespace tarvo {

platform::Chart pzPicture(const GasWellStudy& study);

// "<well>-pass-<n>.svg", the well's name made safe for a file name.
std::string pzPictureFileName(const GasWellStudy& study, int pass);

}  // namespace tarvo
