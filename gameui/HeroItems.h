#pragma once
// The local hero's items told to every machine when a game begins: one item message for each
// filled slot of the current hero, held by the local hero in play.

// Sends message 403 for every filled item slot of the current hero (serial -1, so the host gives
// one); executed here through the game message executor.
void SendHeroItems();
