#pragma once
// The invoice management menu `recpall` (發票管理視窗) of the sales screen and its dialog
// `recpseqset` (發票購買序號參數設定), both in the cashier's data session, thin over invoice_menu.h:
// 購買設定 enters a bought range as the station's allocation, 更換發票 switches the allocation in
// use, 調整發票 brings its counter to the paper in the printer.
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

#include "invoices/invoice_menu.h"
#include "ui/forms/stdforms.h"

namespace hd::ui {
class FGetKey;
class STextBox;
}  // namespace hd::ui

namespace hd::invoices {

// What the track entry keypad recpadd answers, opened by name (the three texts cRecphead, cBno,
// cEno as a QStringList).
TrackEntry askTrackEntry(QWidget* parent);

class Recpall : public ui::StdForms {
    Q_OBJECT
public:
    Recpall(db::DataSession& callerSession, QWidget* parent = nullptr);

    QPushButton *purchaseBtn = nullptr, *changeBtn = nullptr, *adjustBtn = nullptr, *cancelBtn = nullptr;
    // The track entry (askTrackEntry unless set).
    std::function<TrackEntry()> trackEntry;

    // The station of the open sale (outp_v.machno), blank without one.
    std::string cMachno();
    void purchaseClick();
    // The dialog recpseqset in mode '1' (switch) or '2' (adjust); the menu stays open.
    void setClick(char mode);
};

class Recpseqset : public ui::StdForms {
    Q_OBJECT
public:
    Recpseqset(db::DataSession& callerSession, const std::string& cMachno, char mode,
               QWidget* parent = nullptr);

    QLineEdit *nowseqno = nullptr, *nowrecpno = nullptr;  // the allocation in use, its last number
    ui::FGetKey* newseqno = nullptr;                      // the new allocation
    ui::STextBox* newcount = nullptr;                     // the new counter, 8 digits
    QPushButton *seekPic = nullptr, *okBtn = nullptr, *cancelBtn = nullptr;

    // A key of the keypad ("0" … "9", or "BS") on the field that last had the focus.
    void keypad(const QString& key);
    // A tap on the new-allocation field: the open allocations (of the station in per-station mode)
    // in lookrecpseq; a pick goes into the field.
    void listClick();
    // The picker of every allocation (seekrecpseq, or seekrecpseq2 of the station).
    void seekClick();
    void okClick();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::string cMachno_;
    char mode_;
    QLineEdit* last_ = nullptr;
};

}  // namespace hd::invoices
