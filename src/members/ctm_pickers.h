#pragma once
// The member pickers and the member search that other windows open, and the small pickers of the
// member window: class, education and the member to copy from. All of them work in their caller's
// data session and write no table.
#include <QString>
#include <functional>
#include <string>

#include "core/outcome.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"
#include "ui/controls/keyfields.h"
#include "ui/grids/showgrid.h"

class QLineEdit;

namespace hd::members {

// seekctm, the default picker of every member key field: the members whose number sorts at or
// after `start` (code page 950 order), in number order. A tap picks; Enter picks nothing. Answers
// the number as stored (10 places), "" when cancelled.
QString seekctm(db::DataSession& callerSession, const QString& start, QWidget* parent = nullptr);
// seekvipno: the same over card numbers. Only a tap on a card number picks and answers it; a double
// tap on a member number closes the list answering the start card number; a name does nothing.
QString seekvipno(db::DataSession& callerSession, const QString& start, QWidget* parent = nullptr);

// lookctm: the hits of a member search, the cursor selected in the caller's session. A single tap
// only makes a row current; a double tap, Enter on the number, OK answer the row's number and put
// it in `cCtmno`. The cancel picture empties both; the grid's quit answers ten blanks and leaves
// `cCtmno` as the caller set it.
QString lookctm(db::DataSession& callerSession, ui::CallerVar& cCtmno, QWidget* parent = nullptr);

// The criteria of the member search; empty ones set none.
struct MemberCriteria {
    std::string tel, name, address;  // "contains" as typed: '%' and '_' are wildcards, case kept
    Date birthdate;                  // equal; the empty date sets none
};
// The members that meet every criterion, in number order, into a cursor `alias` of the session.
db::Cursor& selectMembers(db::DataSession& s, const MemberCriteria& c, const std::string& alias);

// ctmsfmt, the member search: a typed number wins; otherwise one hit is the answer and several
// open lookctm. The answer is left in `cCtmno`; nothing found, or quit, leaves it as it was.
class Ctmsfmt : public ui::SearchDialog {
    Q_OBJECT
public:
    Ctmsfmt(db::DataSession& callerSession, ui::CallerVar& cCtmno, QWidget* parent = nullptr);

    ui::FGetKey* number = nullptr;  // 會員代號: it must be a member's
    QLineEdit *tel = nullptr, *name = nullptr, *address = nullptr, *birthdate = nullptr;
    QPushButton *seekPic = nullptr, *addressPic = nullptr, *calendarPic = nullptr;

    // The pictures' windows (seekctm with a blank start, getaddr, the date picker), for tests.
    std::function<QString()> pickMember, enterAddress;
    std::function<Date(const Date&)> pickDate;

    void seekClick();
    void addressClick();
    void calendarClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool checkEntries();
};
void ctmsfmt(db::DataSession& callerSession, ui::CallerVar& cCtmno, QWidget* parent = nullptr);

// ctmcopy: the member whose contact data the member window copies: a member number typed, picked
// or searched. OK answers it padded to 10 places (ten blanks when empty); cancel answers "".
class Ctmcopy : public ui::StdForms {
    Q_OBJECT
public:
    explicit Ctmcopy(db::DataSession& callerSession, QWidget* parent = nullptr);
    ui::FGetKey* number = nullptr;
    std::function<QString()> search;  // ctmsfmt with a blank cCtmno; answers what it left there
    void searchClick();
    void okClick();
    void cancelClick();
};
QString ctmcopy(db::DataSession& callerSession, QWidget* parent = nullptr);

// The two lists of distinct member values: classes (lookctmkname) and education levels (lookeundem).
enum class MemberList { Class, Education };
// The distinct non-blank values of the list's field over CTM, in order, into a cursor `alias` of
// the session, selected; "查無資料" and no cursor when CTM has no member.
core::Outcome prepareMemberList(MemberList which, db::DataSession& s, const std::string& alias);
// lookctmkname / lookeundem: a one-column list over the cursor selected in the caller's session;
// a tap or OK answers the value, cancel "".
QString lookMemberList(MemberList which, db::DataSession& callerSession, QWidget* parent = nullptr);

}  // namespace hd::members
