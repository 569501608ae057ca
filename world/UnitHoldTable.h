#pragma once
// Who holds which converted units, checked once a second for the local player. The holds come
// with conversion; until then nobody holds anything and the check has nothing to do.

class UnitHoldTable {
public:
    static void CheckHolders() {}
};
