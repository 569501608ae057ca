#pragma once
// Makes "Terrain.xcr" and the kit maps from content/data/terrain: the record of every one of the
// 571 pieces ("<code>.ter", checksummed, as the game verifies them), the kit maps laid out and
// written as scenario files, and the picture ("<code>.BMP") of every piece a kit map uses and of
// the default base piece.

class ContentBuild;

inline constexpr const char* kTerrainArchive = "Terrain.xcr";

[[nodiscard]] bool WriteTerrain(ContentBuild& build);
