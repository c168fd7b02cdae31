// clang-format off
#include "layer/Climbing.h"
#include "../other/Above.h"
#include <vector>
int values[] = {
    1,
    2};
// The semicolons and brackets here lie inside a string literal, not code.
const char* const kText = "a;b;[c]";
  #  include <nested/../Sideways.h>
