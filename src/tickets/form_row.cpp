#include "tickets/form_row.h"

#include "core/tables.h"

namespace hd::tickets {

FormRow::FormRow(db::DataSession& s, std::vector<db::FieldDef> fields)
    : s_(s), alias_(core::tempfile('C')), before_(s.selected()) {
    s.db().createWorkTable(alias_, std::move(fields));
    db::Cursor& c = s.use(alias_);
    c.appendBlank();
    c.commit(true, true);
    c.setBuffering(db::Buffering::Row);
    c.goTop();
}

FormRow::~FormRow() {
    if (s_.used(alias_)) {
        s_.at(alias_).revert(true);
        core::erasetemp(s_, alias_);
    }
    if (!before_.empty() && s_.used(before_)) s_.select(before_);
}

}  // namespace hd::tickets
