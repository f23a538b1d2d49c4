#include "schema/schema.h"

namespace hd::schema {

void addViewsLQ(db::Catalogue&) {}

}  // namespace hd::schema
