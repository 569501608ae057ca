#pragma once
// The scenario editor session, entered from the main menu with the loading screen open. So far
// its least form: the editor itself arrives later, so opening it closes the loading screen and
// leaves again; leaving hands the interface images their budget outside a game back and shows
// the main menu.

class ScenarioEditor {
public:
    static void Open();
    static void Close();
};
