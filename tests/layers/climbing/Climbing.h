// clang-format off
#pragma once
// A path with a backslash climbs all the same.
#include "..\other\Above.h"
