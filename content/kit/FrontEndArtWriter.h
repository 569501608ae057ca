#pragma once
// The kit's step for what the main menu, the options screen and the hero roster show beyond the
// image catalogue: the second strip of every animated button (GlobalPict.xcr), the stock hero
// portraits 1-20 with their panel pictures (HeroFaces.xcr; portrait 0 is the catalogue's), the
// menu's and the roster's short clips (Video\) and the credits music (MUSIC\CreditsMusic.wav).

class ContentBuild;

[[nodiscard]] bool WriteFrontEndArt(ContentBuild& build);
