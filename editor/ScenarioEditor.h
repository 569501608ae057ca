#pragma once
// The scenario editor session. So far only what the rules and the engine call: closing the
// editor hands the interface images their budget outside a game back.

class ScenarioEditor {
public:
    // Ends the editor session; the world it built is torn down by its owner.
    void Close();
};
