#pragma once
// The panel that sends resources to another side. Its first form opens nothing.

#include <cstdint>

class SendResourcesPanel {
public:
    // False while no panel could be opened.
    static bool Open();
};
