#pragma once
// The system's file chooser for opening or saving one file, with a filter string in the form
// "Description (*.ext)|*.ext|" (pairs of a description and its patterns, each ended by '|';
// several patterns separated by ';'). Patterns match either letter case.

#include <string>

class DialogWindow;

struct FileChoice {
    std::string filter;
    std::string defaultExtension;   // added to a saved name typed without one; empty for none
    std::string startFolder;        // a game path; empty leaves it to the chooser
    bool save = false;              // a save chooser, which asks before replacing a file
    std::string title;              // the chooser's caption; empty gives "Open" or "Save As"
};

// True with the chosen file as a game path (gPlatformFiles's form: "Z:\home\u\x.wav", or under
// the game folder "C:\SKARNHOLD\..."); false for Cancel.
[[nodiscard]] bool ChooseFile(DialogWindow* parent, const FileChoice& choice, std::string* gamePath);

// The toolkit's wildcard for a filter string: the final '|' dropped, each pattern also given in
// upper case ("*.wav" -> "*.wav;*.WAV").
std::string ToolkitWildcard(const std::string& filter);
