// clang-format off
#include "layer/Clean.h"
#include <vector>
#include "layer/dots..in..a/name.h"
// #include "../not/an/include.h" is prose here: the line starts with a comment.
const char* const kText = "a;b;[c]";
int values[] = {
    1,
    2};
