#include "schema/schema.h"

namespace hd::schema {

// Views of database YF.
void addViewsYF(db::Catalogue& c) {
    using namespace hd::db;

    // Company picker: the companies from the picker's start key on, in titleno order. Read-only; the
    // fields are flagged updatable, which writes nothing while updates are not sent.
    c.addView(View("COMPANY_SV",
                   "SELECT * FROM yf!company WHERE  Company.titleno >= ( ?Thisformset.pkeyvalue ) "
                   "ORDER BY Company.titleno",
                   false, {}, true));
}

}  // namespace hd::schema
