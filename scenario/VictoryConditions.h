#pragma once
// The victory event of each game type and its countdown. Its least form until the victory types
// exist: no victory event is set up, so a game ends only by the events its scenario holds.

void SetUpVictoryEvent();

// Shows the game's victory conditions to the player; nothing to show while no victory type exists.
void ShowVictoryConditions();
