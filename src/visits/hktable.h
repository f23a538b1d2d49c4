#pragma once
// The desks and seats master `hktable` ("桌位資料建立系統"): desks (HKTABLE_V) with their seat lines
// (HKITEM_V) in a read-only grid. New generates the N seats of 5/379-380, edit adds the missing
// ones, save refuses a blank desk, a seat number twice and more lines than N. The seat panel shows
// the current line read-only and deletes it. With it the desk picker `seekhktable`, the desk search
// `hktablefmt` and its result list `lookhktable`.
#include <QString>
#include <functional>

#include "ui/forms/stdforms.h"
#include "ui/forms/touchbar.h"
#include "ui/grids/showgrid.h"

class QLabel;
class QVBoxLayout;

namespace hd::ui {
class FGetKey;
class STextBox;
class XBrowse;
class FunctionBar;
}  // namespace hd::ui

namespace hd::visits {

class Hktable : public ui::StdForms {
    Q_OBJECT
public:
    explicit Hktable(QWidget* parent = nullptr);
    ~Hktable() override;

    db::Cursor& desks();  // hktable_v
    db::Cursor& seats();  // hkitem_v

    long long pimaxno = 0;  // the running line key of lines the grid adds

    ui::CmdMenu* bar = nullptr;
    ui::FPointer* nav = nullptr;
    ui::TouchBar* pics = nullptr;
    ui::FunctionBar* functions = nullptr;
    ui::FGetKey* deskno = nullptr;     // 桌位代號
    ui::STextBox* deskname = nullptr;  // 桌位名稱
    ui::XBrowse* grid = nullptr;
    QWidget* panel = nullptr;      // the seat panel
    QWidget* detailBar = nullptr;  // its bar
    QLabel *pLocatno = nullptr, *pCtmno = nullptr, *pCtmname = nullptr, *pPkno = nullptr, *pMidkey = nullptr;

    // The search's answer (cDeskno), replaceable by tests.
    std::function<void(ui::CallerVar& cDeskno)> searchDialog;

    // A touch on a picture of the toolbar ("inewbtn", "ieditbtn" …) or of the function bar.
    void touch(const QString& picture);
    bool panelOpen() const;
    void detailClick();  // 明細
    void closePanel();
    void deleteSeat();  // the panel's 刪除
    void searchAction();
    void cellClicked(int row);

protected:
    void initFormSet() override;

private:
    void buildDeskFields(QVBoxLayout* lay);
    void buildSeatGrid(QVBoxLayout* lay);
    void buildSeatPanelAndBars(QVBoxLayout* lay);
    void bindDialogsAndBar();
    void afterNew();
    void afterEdit();
    bool prepareSave();
    void appendSeat(const std::string& locatno, long long pkno);
    void showPanelRow();
    void keyCurrentRow();
    bool keying_ = false;
};

// The desk picker over HKTABLE_SV from `start` on: the desk chosen, "" when closed.
QString seekhktable(db::DataSession& callerSession, const QString& start, QWidget* parent = nullptr);

// The desk search `hktablefmt`: a desk number typed, else the desks whose name contains the text,
// listed in `lookhktable`; the desk chosen goes to `cDeskno`.
class Hktablefmt : public ui::SearchDialog {
    Q_OBJECT
public:
    Hktablefmt(db::DataSession& callerSession, ui::CallerVar& cDeskno, QWidget* parent = nullptr);
    ui::FGetKey* desk = nullptr;
};

// The hits of the search, selected in the session: the list `lookhktable` over them.
QString lookhktable(db::DataSession& s, ui::CallerVar* cDeskno, QWidget* parent = nullptr);

// hktable, seekhktable, hktablefmt's list lookhktable in the window table.
void registerDeskWindows();

}  // namespace hd::visits
