#pragma once
// The restaurant ordering tables live in a data file of their own beside the shop's databases
// (their layout is the restaurant screens', not part of the shop's stored format).
#include <memory>
#include <string>

#include "platform/db/database.h"

namespace hd::ordering {

const db::Catalogue& restaurantCatalogue();
// Opens (creating when missing) the restaurant data file with every table it lacks, and tables of
// an earlier layout brought to the current one.
std::unique_ptr<db::Database> openRestaurantData(const std::string& file);
inline constexpr const char* kRestaurantFile = "restaurant.db";  // in the data folder
// The working folder's own file, for a window opened by name.
std::unique_ptr<db::Database> openSiteRestaurantData();

}  // namespace hd::ordering
