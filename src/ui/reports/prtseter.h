#pragma once
// The print bar `prtseter` of the report windows and its page-range dialog `getppage`. The bar
// knows nothing of the report: its output buttons call the window's hook `runbtn` with the output
// kind (1 printer, 2 preview, 3 the preview window with export, 6 the export program) and a page
// range (0, 0: all pages); the hook selects the data and calls xReport2 (report_dispatch.h).
//
//   auto* bar = new hd::ui::PrtSeter(Form1());  // prtseter1
//   bar->runbtn = [this](int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg) {
//       // range(): the first and last day as the engine stores a date (Database::fieldValue)
//       session().query(R"(SELECT * FROM "MINDATA" WHERE "_del" = 0 AND "indate" BETWEEN ? AND ?)",
//                       range(), "_rows");
//       int nTotpage = -1;  // count the pages
//       hd::ui::xReport2(session(), lnPrint, "rpdayinout", lnBpageno, lnEpageno, lcXr2exp_prg, nTotpage,
//                        {{"ldBdate", from}, {"ldEdate", to}});
//   };
#include <QDialog>
#include <QIcon>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <utility>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace hd::ui {

class StdForms;

// Pictures of the report buttons, drawn: "print", "preview", "convert", "exit", "printset",
// "modify", "export", "open", "find", "quit", "first", "prev", "next", "last", "zoomin",
// "zoomout", "fit", "mail", "busy", or a format word ("XLS", "PDF" …) on a sheet.
QIcon reportIcon(const QString& what, int size = 40);

class PrtSeter : public QWidget {
    Q_OBJECT
public:
    explicit PrtSeter(QWidget* parent, const QString& name = "prtseter1");

    // The window's hook: (lnPrint, lnBpageno, lnEpageno, lcXr2exp_prg). Empty: nothing happens.
    std::function<void(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg)> runbtn;

    // prvbtn trsbtn prtbtn exitbtn prtsetbtn prgsetbtn exportbtn, and the hidden runbtn.
    QAbstractButton* button(const QString& name) const;
    QLabel* runboy() const { return runboy_; }

    // The rights position of a button (0: none).
    static int rightsPosition(const QString& button);
    // The check a button makes when it takes the focus: with the rights switch on, a '0' at its
    // position of the form set's rights hides and disables it.
    void checkRight(QAbstractButton* b);
    void checkRights();  // every button, as the window shows

    // ---- what the buttons do
    void runHook(int lnPrint, int lnBpageno, int lnEpageno, const QString& lcXr2exp_prg);  // with runboy
    void preview();        // prvbtn: kind 2
    void convert();        // trsbtn: kind 3
    void print();          // prtbtn: kind 1, all pages
    void printRange();     // prtbtn right click: page range first
    void exportData();     // exportbtn: kind 6, "ex_" + the form set's name
    void printerSetup();   // prtsetbtn
    void choosePrinter();  // prtsetbtn right click
    void modify();         // prgsetbtn
    void exit();           // exitbtn

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    StdForms* form() const;
    QLabel* runboy_ = nullptr;
};

// The page-range panel: all pages, or a range typed as "first-last". It answers through the
// caller's lcPagescope: "ALL", the trimmed range ("1-20"), or "NOPRT" when cancelled.
class GetPPage : public QWidget {
    Q_OBJECT
public:
    GetPPage(QWidget* parent, QString& lcPagescope);
    QRadioButton* allOption() const { return all_; }     // Optiongroup1, value 1 "全部"
    QRadioButton* pagesOption() const { return pages_; }  // value 2 "頁數"
    QLineEdit* text1() const { return text1_; }
    QPushButton* command1() const { return ok_; }
    QPushButton* command2() const { return cancel_; }

    void choosePages(bool pages);
    void confirm();  // Command1
    void cancel();   // Command2

signals:
    void answered();

private:
    QString& lcPagescope_;
    QRadioButton* all_ = nullptr;
    QRadioButton* pages_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The bare window that holds one panel for one question. Closed from its title bar it answers
// "NOPRT": a closed question prints nothing.
class PageRangeWindow : public QDialog {
    Q_OBJECT
public:
    PageRangeWindow(QString& lcPagescope, const QString& caption, QWidget* parent = nullptr);
    GetPPage* panel() const { return panel_; }

protected:
    void reject() override;

private:
    QString& lcPagescope_;
    GetPPage* panel_ = nullptr;
};

// Asks for a page range (the window, or the test's answer) and returns lcPagescope.
QString getppage(QWidget* parent, const QString& caption);
// The caption of the print bar's page-range window.
QString pageRangeCaption();
// The pages of an answer that holds a dash: the numbers before and after it (not a number: 0).
std::pair<int, int> pageScopeNumbers(const QString& scope);

}  // namespace hd::ui
