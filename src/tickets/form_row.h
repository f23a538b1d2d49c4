#pragma once
// The one-row work cursor of a dialog (the batch tickets, the lend and return dialogs): what is
// typed lives in it, so the framework boxes show and parse it as they do any field. It goes with
// the dialog, and the opener's selected alias is selected again.
#include <string>
#include <vector>

#include "platform/db/session.h"

namespace hd::tickets {

class FormRow {
public:
    FormRow(db::DataSession& s, std::vector<db::FieldDef> fields);
    ~FormRow();
    FormRow(const FormRow&) = delete;
    FormRow& operator=(const FormRow&) = delete;
    db::Cursor& cursor() { return s_.at(alias_); }
    const std::string& alias() const { return alias_; }

private:
    db::DataSession& s_;
    std::string alias_, before_;
};

}  // namespace hd::tickets
