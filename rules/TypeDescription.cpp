/*
 * Empties the given text buffers, then passes the code to the interface hook chosen by its first
 * letter.
 */
#include "rules/TypeDescription.h"

#include "engine/core/FourCharCode.h"
#include "world/InterfaceHooks.h"

bool DescribeByCode(uint32_t code, char* title, char* line1, char* line2) {
    // Runs before the switch because the default case calls no hook and must still leave empty
    // texts.
    for (char* out : {title, line1, line2}) {
        if (out) out[0] = '\0';
    }
    switch (FourCharCodeChar(code, 0)) {
        case 'A': return gInterfaceHooks->DescribeUnitType(code, title, line1, line2);
        case 'B': return gInterfaceHooks->DescribeBuildingType(code, title, line1, line2);
        case 'P':
        case 'R': return gInterfaceHooks->DescribePowerType(code, title, line1, line2);
        default: return false;
    }
}
