#pragma once
// The check-in windows of the cashier: the check-ins by goods (`custin1`), by paid sale (`custin2`),
// by ticket (`custin3`) and of a member (`custin4`, with the seat check-in `tcustin` on it) on their
// base CheckinForm, with the quantity keypad `qtyadd2`. They are modal windows in the cashier's data
// session (its open sale is the current OUTP_V row), thin over the visit logic of visits.h: a window
// takes the batch key when it opens, prepares its check-in at the confirmation, saves it through
// saveCheckin (the checks again under the lock) and, after a commit only, shows the member on the
// customer display and prints the entry slip. Every one selects OUTP_V again when it closes. The
// entry chooser that opens them is custin.h.
#include <QString>
#include <functional>

#include "core/outcome.h"
#include "invoices/invoice_print.h"
#include "ui/forms/stdforms.h"
#include "visits/visits.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace hd::ui {
class FGetKey;
class STextBox;
}  // namespace hd::ui

namespace hd::visits {

// What every check-in window shares: the heading "入場處理", the entry date and batch key taken
// when it opens, its buttons, the save and what follows a commit.
class CheckinForm : public ui::StdForms {
    Q_OBJECT
public:
    const CheckinStart& start() const { return start_; }
    QLineEdit* dateBox() const { return date_; }
    QLineEdit* keyBox() const { return key_; }
    // A button by its object name: "okbtn", "closebtn", "clearbtn", "keybtn", "seekbtn" …
    QPushButton* button(const QString& name) const;

    // The pause between the member block on the customer display and the question whether to
    // blank it again (a timer; the window keeps its event loop meanwhile).
    static int displayPauseMs;

    // 確定 and 關閉 as a touch presses them.
    virtual void confirm() = 0;
    void closeClick();

protected:
    CheckinForm(const QString& name, db::DataSession& cashier, Clock clock, QWidget* parent);

    // The rows of fields between the heading and the buttons.
    QGridLayout* fields() const { return fields_; }
    QLineEdit* readOnlyBox(const QString& name);
    QPushButton* addButton(const QString& name, const QString& caption, std::function<void()> act);
    void track(QWidget* input, const QString& label);

    Instant now() const { return clock_(); }
    OpenSale sale() { return openSale(session()); }

    // What a commit shows on the customer display before the slip.
    enum class Display { None, Member, Ticket };
    // Saves a prepared check-in: a refusal before the save is shown and the window stays; a refusal
    // under the lock (said by the save) keeps it open too; a failed save ("S 入場失敗") closes it.
    // After a commit: the display block (with the question after the pause), the entry slip (for
    // member check-ins only with 4/369 '1'), then the window closes.
    void saveAndClose(Prepared p, Display display, bool memberSlip);
    // Selects the cashier's sale header again and closes.
    void finish();

private:
    void afterDisplay();

    Clock clock_;
    CheckinStart start_;
    QGridLayout* fields_ = nullptr;
    QWidget* buttons_ = nullptr;
    QLineEdit* date_ = nullptr;
    QLineEdit* key_ = nullptr;
    QTimer* pause_ = nullptr;
    // What the commit left for the steps after the pause.
    Slip slip_;
    Display display_ = Display::None;
    bool memberSlip_ = false;
};

// The entry slip of a commit on the printer named by 4/322, 4/323 and 4/367 (for member and seat
// check-ins also 4/369): the rows in a work table of the session, printed as every document that
// prints without a dialog (invoices::printDocument: in the report preview where the station lacks
// the printer, which `tell` is told once), the work table erased. Nothing when the settings print
// none. The caller's selected alias is selected again. A reprint names its `layout` (rpoutfmti
// whatever 4/367 says). What came of it, with `said` for a slip that could not be printed.
invoices::DocumentPrint printEntrySlip(db::DataSession& s, const Slip& slip, bool memberCheckin,
                                       const core::Tell& tell, const char* layout = nullptr);
// What a check-in says once it is made, in a note that closes by itself: the batch key the guest
// shows at check-out (none when the slip that carries it was printed).
std::string checkinDoneNote(const std::string& midkey);
// The named values the slip layouts read beside their rows.
QVariantMap slipValues(const Slip& slip);

// custin1: the goods (a key field over GOODS, picker seekgood; the search button opens the timed
// goods seekgoodt) and a quantity (the keypad qtyadd2).
class Custin1 : public CheckinForm {
    Q_OBJECT
public:
    Custin1(db::DataSession& cashier, Clock clock, QWidget* parent = nullptr);
    ui::FGetKey* goodno = nullptr;
    QLineEdit* goodname = nullptr;
    QLineEdit* quantity = nullptr;
    Decimal qty() const { return qty_; }

    void seekClick();    // seekgoodt
    void keypadClick();  // qtyadd2 with 110, 515 and the quantity
    void clearClick();
    void confirm() override;

private:
    void goodsLeft();
    void setQty(const Decimal& q);
    Decimal qty_;
    int qtyDecimals_ = 0;
};

// custin2: a sale number (a key field over OUTP, picker seekoutp).
class Custin2 : public CheckinForm {
    Q_OBJECT
public:
    Custin2(db::DataSession& cashier, Clock clock, QWidget* parent = nullptr);
    ui::FGetKey* tradeno = nullptr;

    void seekClick();  // seekoutp with the typed number, 1 and 1
    void clearClick();
    void confirm() override;
};

// custin3: tickets read one after another into 票券明細, merged with 合併; the member 客戶代號.
class Custin3 : public CheckinForm {
    Q_OBJECT
public:
    Custin3(db::DataSession& cashier, Clock clock, QWidget* parent = nullptr);
    ui::FGetKey* ticketno = nullptr;
    ui::FGetKey* ctmno = nullptr;
    QCheckBox* merge = nullptr;
    QListWidget* list = nullptr;
    QPushButton* trap = nullptr;  // the focus trap: empties the ticket field and hands the focus back
    const TicketList& tickets() const { return tickets_; }

    void ticketSearchClick();  // looktick over the tickets the typed number and member narrow to
    void memberSearchClick();  // ctmsfmt through cCtmno
    void clearClick();
    void confirm() override;

    // The read of a ticket number, as leaving the field with it does; false when it was refused.
    bool readTicketNumber(const QString& number);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void showList();
    void trapFocus();
    TicketList tickets_;
};

// custin4: a member by number or card (會員卡號), its name and photo, the entry goods (4/370).
class Custin4 : public CheckinForm {
    Q_OBJECT
public:
    Custin4(db::DataSession& cashier, Clock clock, QWidget* parent = nullptr);
    ui::STextBox* member = nullptr;
    QLineEdit* ctmname = nullptr;
    ui::FGetKey* goodno = nullptr;
    QLabel* photo = nullptr;
    // The picture file the photo shows: the member's, or the no-photo picture.
    QString photoFile() const { return photoFile_; }

    void memberSearchClick();  // seekctm with 10 blanks
    void goodsSearchClick();   // seekgood with 10 blanks
    void clearClick();
    void confirm() override;
    // The member of the text: name and photo.
    void showMember();

protected:
    Custin4(const QString& name, db::DataSession& cashier, Clock clock, QWidget* parent);

private:
    void showPhoto(const QString& file);  // the no-photo picture for none or one that does not load
    QString photoFile_;
};

// tcustin: the seat check-in of the desk counter, opened with the desk and the seat number (kept in
// `pdeskno`, `plocatno`). The member check-in's fields; the member must exist, and the save seats
// the member on the seat in the same transaction, refused when another station seated someone
// there since the desk counter's grid was filled.
class Tcustin : public Custin4 {
    Q_OBJECT
public:
    Tcustin(db::DataSession& cashier, Clock clock, const QString& deskno, const QString& locatno,
            QWidget* parent = nullptr);
    QString pdeskno, plocatno;
    void confirm() override;
};

// qtyadd2: the quantity keypad of check-in by goods over the cashier's quantity keypad `qtyadd`:
// (top, left, quantity) → the quantity entered, 0 when cancelled or not above 0.
Decimal qtyadd2(QWidget* parent, int top, int left, const Decimal& quantity);

}  // namespace hd::visits
