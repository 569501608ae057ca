#pragma once
// The intro film the start-up sequence and the options screen's "Replay intro" play: a dawn over
// the mountains with the game's name, 640 x 320, a few seconds long.

class ContentBuild;

[[nodiscard]] bool WriteIntroClip(ContentBuild& build);
