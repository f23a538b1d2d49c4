#pragma once
// The pickers, result lists and search dialogs of the point adjustments, the prepaid receipts and
// the member leave. Each works in its caller's session; the lists write the caller's variable.
#include <QString>

#include "inventory/search_dialogs.h"
#include "ui/grids/showgrid.h"

namespace hd::ui {
class PChoiceX;
}

namespace hd::members {

QString seekadp(db::DataSession& s, const QString& start, QWidget* parent = nullptr);
QString lookadp(db::DataSession& s, ui::CallerVar* cTradeno, QWidget* parent = nullptr);
QString seekpreout(db::DataSession& s, const QString& start, QWidget* parent = nullptr);
QString lookpreout(db::DataSession& s, ui::CallerVar* cCashino, QWidget* parent = nullptr);
QString seeksrest(db::DataSession& s, const QString& start, QWidget* parent = nullptr);
QString looksrest(db::DataSession& s, ui::CallerVar* cSrno, QWidget* parent = nullptr);

// A date range of two boxes (the framework's free range) with a calendar picture beside each.
class DateRange : public QWidget {
    Q_OBJECT
public:
    DateRange(QWidget* parent, const QString& caption, const Date& from, const Date& to);
    ui::PChoiceX* range = nullptr;
    // The two dates as typed; false after saying why when one cannot be read.
    bool read(Date& from, Date& to) const;
    std::function<Date(const Date&)> pickDate;  // the calendar unless set
};

// A search dialog of these documents: the document key, a member box and the window's criteria;
// OK without a key and without hits says "S 查無資料" and stays open.
class DocumentSearch : public inventory::KeySearch {
    Q_OBJECT
public:
    QLineEdit* member = nullptr;
    QPushButton* memberPic = nullptr;
    std::function<QString()> pickMember;

protected:
    DocumentSearch(const QString& name, const QString& title, db::DataSession& s, ui::CallerVar& var,
                   const QString& keyCaption, const ui::KeyLookupOptions& key, QWidget* parent);
    // Counts the hits (the query of selectHits, run before OK goes on).
    std::function<long long()> countHits;
    // The hits of the criteria: `hits` selects them into the alias it is given and answers how many,
    // or -1 after saying why the criteria cannot be read. Sets countHits and selectHits.
    void searchBy(std::function<long long(const std::string& alias)> hits);
};

// adpsfmt: number, member and date range; answers cTradeno.
class AdpSearch : public DocumentSearch {
    Q_OBJECT
public:
    AdpSearch(db::DataSession& s, ui::CallerVar& cTradeno, QWidget* parent = nullptr);
    DateRange* dates = nullptr;
};

// preoutsfmt: number, member and date range; answers cCashino.
class PreoutSearch : public DocumentSearch {
    Q_OBJECT
public:
    PreoutSearch(db::DataSession& s, ui::CallerVar& cCashino, QWidget* parent = nullptr);
    DateRange* dates = nullptr;
};

// srestsfmt: number, member, telephone, name and first day of leave; answers cSrno.
class SrestSearch : public DocumentSearch {
    Q_OBJECT
public:
    SrestSearch(db::DataSession& s, ui::CallerVar& cSrno, QWidget* parent = nullptr);
    QLineEdit *tel = nullptr, *name = nullptr, *bdate = nullptr;
};

ui::KeyLookupOptions adpointKey();
ui::KeyLookupOptions preoutKey();
ui::KeyLookupOptions srestKey();

void registerBalancePickers();

}  // namespace hd::members
