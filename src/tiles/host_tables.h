#pragma once
// What a screen placing goods tiles keeps beside the shop's databases: the goods fields and tables
// the tiles read that no table of the shop holds, and the open documents of screens the shop has no
// table for. Their layout is the tiles' hosts', not part of the shop's stored format, so they live in
// a data file of their own.
#include <memory>
#include <string>

#include "platform/db/database.h"

namespace hd::tiles {

const db::Catalogue& tileCatalogue();
// Opens (creating when missing) the tiles' data file with every table it lacks.
std::unique_ptr<db::Database> openTileData(const std::string& file);
inline constexpr const char* kTileDataFile = "tiles.db";  // in the data folder

}  // namespace hd::tiles
