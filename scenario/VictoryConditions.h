#pragma once
// The victory event of each game type and its countdown. Its least form until the victory types
// exist: no victory event is set up, so a game ends only by the events its scenario holds.

void SetUpVictoryEvent();
