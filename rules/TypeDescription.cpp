#include "rules/TypeDescription.h"

#include "engine/core/FourCharCode.h"
#include "world/InterfaceHooks.h"

void DescribeByCode(uint32_t code, char* title, char* line1, char* line2) {
    for (char* out : {title, line1, line2}) {
        if (out) out[0] = '\0';
    }
    switch (FourCharCodeChar(code, 0)) {
        case 'A': gInterfaceHooks->DescribeUnitType(code, title, line1, line2); break;
        case 'B': gInterfaceHooks->DescribeBuildingType(code, title, line1, line2); break;
        case 'P':
        case 'R': gInterfaceHooks->DescribePowerType(code, title, line1, line2); break;
        default: break;
    }
}
