#pragma once
// The readable sources of "Vel4Int.xci" and "English\XCIStrings.txt": the files of interface/,
// one per screen or dialog (shared control templates may sit in any of them). UTF-8 text,
// sections opened by a bracketed line, "key = value" lines inside them, '#' starting a note:
//
//   [strings 188]               a string list: up to 8 lines, each at most 70 characters
//   line = First line
//
//   [template 20901]            a control template, looked up by its id
//   kind = button               button edit scrollbar list label progress shape picture
//   style = text                a style word of the kind (or the style's number)
//   size = 120 24
//   text = "Quit"               a text of its own (the kit gives it a string list), or
//   text = 188 0                a string list and line
//
//   [dialog 209]                a dialog, numbered by its place in the file
//   position = 0 0
//   events = keys timer move    which event kinds its callback receives
//   control = 20901 0 340 300 10 [tooltip "text" | tooltip 188 1]
//                               template id, sub-index, x, y, depth
//
//   [screen 0]                  a screen backdrop
//   backdrop = image            image animation colour empty black gradient
//   images = 1 1 1 1            for screens 640 (and any other), 800, 1024 and 1280 wide
//
// The keys each kind takes are listed with InterfaceKeyTable in InterfaceSource.cpp; a key the
// kind does not take is an error, so a typing slip never goes unnoticed.

#include "engine/ui/InterfaceRecords.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A text a template or control shows: its own words, or a line of a numbered string list.
struct InterfaceTextRef {
    bool present = false;
    bool own = false;
    std::string text;      // UTF-8, when own
    int32_t list = -1;
    int32_t line = 0;
    std::string where;     // "file:line" of its key, for messages
};

struct InterfaceTemplateSource {
    ControlTemplate controlTemplate;
    InterfaceTextRef text;
    InterfaceTextRef tooltip;
    std::string where;
};

struct InterfaceControlSource {
    int32_t templateId = 0;
    int32_t subIndex = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t depth = 0;
    InterfaceTextRef tooltip;
    std::string where;
};

struct InterfaceDialogSource {
    int32_t number = 0;
    int32_t x = 0;
    int32_t y = 0;
    uint8_t moveEvents = 0;
    uint8_t timerEvents = 0;
    uint8_t keyEvents = 0;
    std::vector<InterfaceControlSource> controls;
    std::string where;
};

struct InterfaceScreenSource {
    ScreenTemplate screen;
    std::string where;
};

struct InterfaceStringsSource {
    int32_t number = 0;
    std::vector<std::string> lines;   // UTF-8
    std::string where;
};

// Everything the sources declare, in the order they declare it.
struct InterfaceSourceSet {
    std::vector<InterfaceTemplateSource> templates;
    std::vector<InterfaceDialogSource> dialogs;
    std::vector<InterfaceScreenSource> screens;
    std::vector<InterfaceStringsSource> strings;
};

// Adds the sections of one source file to set. False with one message per problem
// ("name:line: ...").
[[nodiscard]] bool ParseInterfaceSource(std::string_view text, const std::string& sourceName, InterfaceSourceSet& set,
                                        std::vector<std::string>& errors);
