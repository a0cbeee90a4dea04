#pragma once

#include "CurveBuilder.h"

#include <string>
#include <vector>

namespace curves
{
/** The 48 curves in menu order ("distIndex" 1 to 48). */
std::vector<CurveDesign> distortionCurveDesigns();

/** The tables of distortionCurveDesigns(), in the same order. */
std::vector<Table> buildDistortionTables();

/** The full text of data/DistortionTables.cpp: every table as exact float literals. */
std::string distortionTableSource();
} // namespace curves
