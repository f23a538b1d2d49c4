#include "schema/schema.h"

namespace hd::schema {

void addViewsHK(db::Catalogue&) {}

}  // namespace hd::schema
