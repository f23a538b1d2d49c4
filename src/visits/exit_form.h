#pragma once
// The check-out form's work without its window: the batch number and member card fields as texts,
// what leaving each of them does, and OK. The window `custout` is thin over it; it runs in the
// cashier's data session, where the open sale's `OUTP_V` and `OPITEM_V` are, and leaves what the
// cashier reads back in the DeskVars it was given.
//
//   visits::ExitForm form(session, vars, core::globals().flags, &ui::showOutcome);
//   form.batch = "20250307100000";
//   if (form.leaveBatch()) form.ok(pick);   // the card field empty: OK at once
#include <functional>
#include <string>
#include <string_view>

#include "core/flags.h"
#include "core/outcome.h"
#include "platform/db/session.h"
#include "visits/desk_vars.h"

namespace hd::visits {

inline const core::Outcome kMemberLeft = core::Outcome::info("此會員今天已出場!");
inline const core::Outcome kNothingTyped = core::Outcome::info("批次序號或會員卡號未輸入,請檢查");
inline const core::Outcome kSeatedBatch = core::Outcome::info("此入場單為桌況入場，請改桌況做出場");
inline const core::Outcome kExitDone = core::Outcome::info("出場完成,歡迎再次光臨!");

// The batch key as the form takes it from its field: padded or cut to 20 places.
std::string batchKeyOf(std::string_view typed);
// Whether the batch has a row that has not left; the date of the visit plays no part.
bool batchInside(db::Database& db, std::string_view midkey);
// Whether a seat of the desk counter holds the batch.
bool seatedBatch(db::Database& db, std::string_view midkey);

// A span of entry dates, both ends included.
struct DateSpan {
    Date from, to;
};
// Where the card search looks: with 4/398 '!' from the system date less 4/396(2) days (blank 0) up
// to the system date, else the business date alone.
DateSpan cardSearchDates(const core::Flags& f, const Date& systemDate, const Date& businessDate);

// The open visits of a member card: rows that have not left, entered within `dates`, whose member
// number is the whole text or whose member's card number is (a beginning of either finds nothing).
// Into a work cursor under `alias` with 會員代號 `ctmno`, 入場日期 `indate`, `ctmname`, `vipno` and
// `midkey`, in the order the rows were written; selected. Returns the rows found.
long long findCardVisits(db::DataSession& s, std::string_view text, const DateSpan& dates,
                         const std::string& alias);

// The exit itself, after the form's checks: the batch closed at one reading of `vars.clock`; a
// member visit leaves without charge and the open sale as it was; any other visit is billed into
// the open sale and noticed (`vars` takes `lOvermark`, `lcNowctm` and the lines billed). A refused
// or failed close says so through `tell` and bills nothing; the notice, and a sale out of line keys,
// are said through it too.
void exitBatch(db::DataSession& s, std::string_view midkey, DeskVars& vars, const core::Tell& tell);

class ExitForm {
public:
    // The open visits found for a card, selected in the session under the alias given: the batch
    // key chosen, "" when cancelled.
    using VisitPicker = std::function<std::string(const std::string& alias)>;

    // `tell` says what the form has to say (the window passes ui::showOutcome).
    ExitForm(db::DataSession& s, DeskVars& vars, const core::Flags& flags, core::Tell tell);

    std::string batch;  // 批次序號
    std::string card;   // 會員卡號

    // Which field has the focus when the form opens and after Clear: 4/382 '1' the card field.
    bool cardFirst() const;
    // Leaving the batch field with text in it: a batch with no open row is said and the field
    // emptied. True when OK is to run at once (the batch is inside and the card field is empty).
    bool leaveBatch();
    // Leaving the card field with text in it: the open visits of the card; one is taken, several go
    // to `pick`. A batch taken goes into the batch field and through its check; none: said, and the
    // card field emptied. True when OK is to run at once (never, since the card field holds text).
    bool leaveCard(const VisitPicker& pick);
    // 清除: the batch field emptied; the card stays.
    void clear() { batch.clear(); }
    // OK: false when refused (said; the form stays); true once the exit has run, whatever its
    // outcome, and the form closes. A card typed but not yet looked up is looked up first.
    bool ok(const VisitPicker& pick);

private:
    db::DataSession& s_;
    DeskVars& vars_;
    const core::Flags& flags_;
    core::Tell tell_;
};

}  // namespace hd::visits
