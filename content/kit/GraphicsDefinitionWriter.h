#pragma once
// Makes "Vel4Gfx.xcg" from data/gfx/images.tsv, cursors.tsv and fonts.tsv, and draws every
// picture the image table names into its archive. The records are laid out with the game's own
// record structures (engine/gfx/GraphicsDevice.h), so the kit and the loader agree on every
// offset. Images the table skips are small blank surfaces; there are no animation records yet.

#include "content/kit/GraphicsDefinitionSource.h"

#include <cstdint>
#include <string>
#include <vector>

class ContentBuild;

inline constexpr const char* kGraphicsDefinitionPath = "Vel4Gfx.xcg";
// Size of the blank surfaces that stand for images the table does not list.
inline constexpr int32_t kUnlistedImageSide = 8;

// The definition file's bytes. False, with one message per problem, when a record cannot hold
// what the tables give.
[[nodiscard]] bool EncodeGraphicsDefinition(const GraphicsSources& sources, std::vector<uint8_t>& bytes,
                                            std::vector<std::string>& errors);

// A picture's file bytes (BMP or "TVK8BMP") as the image's kind asks, drawn by its generator.
[[nodiscard]] bool MakeImagePicture(const ImageSource& image, const std::vector<CursorSource>& cursors,
                                    std::vector<uint8_t>& bytes, std::string& problem);

// Reads the three tables from the source folder.
[[nodiscard]] bool ReadGraphicsSources(ContentBuild& build, GraphicsSources& sources);

// The kit's step: the definition file and every picture; runs before the archives are written.
[[nodiscard]] bool WriteGraphicsDefinition(ContentBuild& build);
