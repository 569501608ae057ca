#pragma once
// The panel that shows the network players' connections. Its first form opens nothing.

#include <cstdint>

class ConnectionPanel {
public:
    // False while no panel could be opened.
    static bool Open();
};
