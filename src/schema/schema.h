#pragma once
// The tables, index tags and views of the four databases.
#include "platform/db/catalogue.h"

namespace hd::schema {

// Every table and view of LQ, YF, HK and OI, each database's objects in creation order.
const db::Catalogue& catalogue();

// One function per database adds its tables (with their tags) in creation order.
void addTablesLQ(db::Catalogue& c);
void addTablesYF(db::Catalogue& c);
void addTablesHK(db::Catalogue& c);
void addTablesOI(db::Catalogue& c);
// Views in creation order (those declared so far).
void addViewsLQ(db::Catalogue& c);
void addViewsYF(db::Catalogue& c);
void addViewsHK(db::Catalogue& c);
void addViewsOI(db::Catalogue& c);

}  // namespace hd::schema
