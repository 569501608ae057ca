#pragma once
// What a frame of the title screen must show, however the game ran (headless or in a real
// window): the game's name centred in its label, and the Quit button's bevel with its caption,
// where the content kit's title dialog places them.

#include <string>

class DumpedFrame;

// One line for each thing the frame does not show; empty when it shows the title screen.
std::string TitleScreenProblems(const DumpedFrame& frame);
