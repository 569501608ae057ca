#pragma once
// What frames of the front end must show, however the game ran (headless or in a real window):
// the main menu with its idle title and its seven buttons, the options screen's panel and rows,
// and the hero roster's card beside its portrait, where the kit's interface sources place them.

#include <string>

class DumpedFrame;

// One line for each thing the frame does not show; empty when it shows the screen.
std::string MainMenuProblems(const DumpedFrame& frame);
std::string OptionsScreenProblems(const DumpedFrame& frame);
std::string HeroRosterProblems(const DumpedFrame& frame);

// The last frame the game dumped into folder that shows the main menu; empty when none does.
std::string LastMainMenuFrame(const std::string& folder);

// The pointer the game draws (the kit's plain or control arrow) with its tip at (x, y); empty
// when it is there.
std::string PointerProblems(const DumpedFrame& frame, int x, int y);

// Whether the frame is the hold picture the game shows while it builds a screen: the picture
// centred on a black screen.
bool ShowsHoldPicture(const DumpedFrame& frame);
