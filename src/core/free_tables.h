#pragma once
// The free tables of the working folder: tables of no database, which both programs may open.
#include "platform/db/catalogue.h"

namespace hd::core {

const db::Catalogue& freeCatalogue();

}  // namespace hd::core
