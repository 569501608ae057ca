#include "rules/TypeDescription.h"

#include "gameui/TypeDescriptions.h"
#include "rules/FourCharCode.h"

void DescribeByCode(uint32_t code, char* title, char* line1, char* line2) {
    for (char* out : {title, line1, line2}) {
        if (out) out[0] = '\0';
    }
    switch (FourCharCodeChar(code, 0)) {
        case 'A': DescribeUnitType(code, title, line1, line2); break;
        case 'B': DescribeBuildingType(code, title, line1, line2); break;
        case 'P':
        case 'R': DescribePowerType(code, title, line1, line2); break;
        default: break;
    }
}
