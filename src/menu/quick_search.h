#pragma once
// The member quick search of the main menu and the rows its two panels show, without a window.
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/database.h"
#include "platform/text/dates.h"

namespace hd::menu {

// What the member card shows of one member.
struct MemberCard {
    std::string ctmno, ctmname;
    int sex = 0;  // 1, 2 or 3; 0 none
    Date birthdate;
    std::string photo01, mobtel, tel1, addressc;
};

// The member with the lowest number (in the order of member numbers) among the live members whose
// number, telephones, faxes or mobile begin with `text`, or whose name or address contains it,
// letters in the case typed; nullopt when none does or `text` is blank. One query, the text bound.
std::optional<MemberCard> findMember(db::Database& db, std::string_view text);
// The live member whose number is exactly `ctmno` (trailing blanks aside).
std::optional<MemberCard> readMember(db::Database& db, std::string_view ctmno);

// What the staff panel shows of the signed-in user.
struct StaffRow {
    std::string salesno, salesname, photopath;
};
// The first staff row whose number is `salesno` (trailing blanks aside).
std::optional<StaffRow> readStaff(db::Database& db, std::string_view salesno);

}  // namespace hd::menu
