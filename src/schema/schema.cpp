/*
 * Assembles one shared, read-only catalogue on first use.
 */
#include "schema/schema.h"

namespace hd::schema {

const db::Catalogue& catalogue() {
    // Concurrent first callers wait for this build; if it throws, the next call starts again.
    static const db::Catalogue c = [] {
        db::Catalogue cat;
        addTablesYF(cat);
        addTablesLQ(cat);
        addTablesHK(cat);
        addTablesOI(cat);
        addViewsYF(cat);
        addViewsLQ(cat);
        addViewsHK(cat);
        addViewsOI(cat);
        return cat;
    }();
    return c;
}

}  // namespace hd::schema
