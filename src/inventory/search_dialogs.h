#pragma once
// The search dialogs of the goods, supplier, station and catalogue windows. Each answers through
// its caller's variable only: a key typed (or picked) wins over the criteria; otherwise one hit
// sets the variable, several open the result list, none leave it as the caller set it.
#include <QPushButton>
#include <functional>

#include "ui/controls/keyfields.h"
#include "ui/grids/showgrid.h"

namespace hd::ui {
class FGetKey;
class STextBox;
}  // namespace hd::ui

namespace hd::inventory {

// The key fields over goods, suppliers, stations and catalogue pages: their picker, the table
// the key must be in, its key field and tag.
ui::KeyLookupOptions goodsKey();
ui::KeyLookupOptions supplierKey();
ui::KeyLookupOptions stationKey();
ui::KeyLookupOptions pageKey();
ui::KeyLookupOptions stockKey();
ui::KeyLookupOptions purchaseKey();

// A search dialog with the framework key field, its search picture (the picker over every key)
// and the keyboard picture. While the key box holds a key the criteria take no input.
class KeySearch : public ui::SearchDialog {
    Q_OBJECT
public:
    ui::FGetKey* key = nullptr;
    QPushButton* searchPic = nullptr;
    QPushButton* keyboardPic = nullptr;
    // The search picture's picker, opened with blanks; "" when nothing was chosen.
    std::function<QString()> pickAll;
    void searchClick();

protected:
    KeySearch(const QString& name, const QString& title, db::DataSession& s, ui::CallerVar& var,
              const QString& keyCaption, const ui::KeyLookupOptions& key, QWidget* parent);
    QLineEdit* criterionBox(const QString& name, const QString& caption, bool phrase);
    // A row of pictures below the criteria (keyboard, and what a dialog adds).
    void addPicture(QPushButton* b);

private:
    void followKey();
    QWidget* pictures_ = nullptr;
};

// goodsfmt: number, name, 規格, barcode and maker's number; answers cGoodno.
class GoodsSearch : public KeySearch {
    Q_OBJECT
public:
    GoodsSearch(db::DataSession& s, ui::CallerVar& cGoodno, QWidget* parent = nullptr);
    QLineEdit *name, *spec, *barcode, *maker;
};

// supsfmt: number, telephone, name, company address and business number; answers cSupno.
class SupplierSearch : public KeySearch {
    Q_OBJECT
public:
    SupplierSearch(db::DataSession& s, ui::CallerVar& cSupno, QWidget* parent = nullptr);
    QLineEdit *tel, *name, *address, *idno;
    QPushButton* addressPic = nullptr;
};

// machsfmt: code and a name fragment; answers cMachno.
class StationSearch : public KeySearch {
    Q_OBJECT
public:
    StationSearch(db::DataSession& s, ui::CallerVar& cMachno, QWidget* parent = nullptr);
    QLineEdit* name;
};

// posgsetsfmt: a page number, handed back untested; answers cThno.
class PageSearch : public KeySearch {
    Q_OBJECT
public:
    PageSearch(db::DataSession& s, ui::CallerVar& cThno, QWidget* parent = nullptr);
};

// stocksfmt: number and a name fragment; answers cStno.
class StockSearch : public KeySearch {
    Q_OBJECT
public:
    StockSearch(db::DataSession& s, ui::CallerVar& cStno, QWidget* parent = nullptr);
    QLineEdit* name;
};

// A document search: a number, or a date range with an optional party (supplier, member) whose
// number is matched over the length typed. It answers cTradeno: the number at ten places; or, with
// the number blank, the pick of the list of the documents found (opened also when it is empty; ""
// when the list is cancelled); "NOSHOW" and four blanks when the dialog is cancelled.
class DatedSearch : public KeySearch {
    Q_OBJECT
public:
    struct Party {
        QString caption, nameCaption;      // "廠商代號", "廠商名稱"
        ui::KeyLookupOptions key;          // its key box's picker and check
        const char *table, *field, *name;  // where its name is: SUP.supno → supname
    };
    ui::STextBox *dateFrom = nullptr, *dateTo = nullptr;
    QPushButton *fromPic = nullptr, *toPic = nullptr, *partyPic = nullptr;
    ui::FGetKey* party = nullptr;
    QLineEdit* partyName = nullptr;
    // The windows it opens, replaceable by tests.
    std::function<Date(const Date&)> datePicker;
    std::function<QString()> pickParty;
    std::function<void(ui::CallerVar& cTradeno)> showList;
    // The documents of the range and party: a work cursor of the session; its alias.
    std::function<std::string(const Date& from, const Date& to, const std::string& party)> select;
    void search();
    void cancel();

protected:
    DatedSearch(const QString& name, const QString& title, db::DataSession& s, ui::CallerVar& cTradeno,
                const QString& numberCaption, const ui::KeyLookupOptions& number, const QString& dateCaption,
                const Party& p, QWidget* parent);

private:
    Date dateOf(ui::STextBox* box) const;
    void pickDate(ui::STextBox* box);
};

// inpsfmt (進貨單查詢視窗): a purchase number, or a date range with an optional supplier.
class PurchaseSearch : public DatedSearch {
    Q_OBJECT
public:
    PurchaseSearch(db::DataSession& s, ui::CallerVar& cTradeno, QWidget* parent = nullptr);
    ui::FGetKey* supplier = nullptr;
    QLineEdit* supname = nullptr;
    QPushButton* supPic = nullptr;
};

// The address builder's text appended to a box (trimmed first, kept within `width` places), the
// cursor at its end; a cancelled builder leaves the box alone.
void appendAddress(ui::StdForms& caller, QLineEdit* box, int width);

}  // namespace hd::inventory
