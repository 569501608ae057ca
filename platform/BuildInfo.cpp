/*
 * Joins string-literal macros at compile time, so the result has static lifetime.
 */
#include "platform/BuildInfo.h"

#include "BuildId.h"

const char* BuildDescription() {
    return SKARNHOLD_VERSION " (build " SKARNHOLD_BUILD_ID ", " SKARNHOLD_BUILD_TYPE ")";
}
