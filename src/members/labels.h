#pragma once
// Barcode labels of members (`plabelctm`) and goods (`plabelg2`): the label work table, the copies
// window, and the output by the driver that string 3 chooses. The report-engine layout, the SATO
// program's fixed-width file, the CSV file, the Godex command stream (raw to the label printer),
// and the calls of the Argox, TSC, LabelView and b-PAC libraries through the station's label
// library layer (device/label_library.h), which says so when the station has none bound.
#include <QPushButton>
#include <functional>
#include <string>

#include "core/outcome.h"
#include "members/member_range_window.h"
#include "platform/db/session.h"
#include "platform/device/raw_printer.h"
#include "platform/text/dates.h"
#include "platform/text/decimal.h"

namespace hd::members {

enum class LabelKind { Members, Goods };

struct LabelSettings {
    char source = '0';  // 3/27: '0' the member or goods number, '1' the card number or own barcode
    char driver = '0';  // 3/28: the driver number less 1
    int barcodeLen = 10, nameLen = 20, thirdLen = 10;  // 3/29, 3/31, 3/33
    bool siteProgram = false;                          // 3/39 '1'
    std::string printer;                               // 3/40, 50 places, trimmed
    int priceDecimals = 0;                             // 1/251
    static LabelSettings read();
};

// The copies as the SATO and CSV outputs write them: "0001" for 1, "0250" for 250.
std::string copiesText(long long copies);
// The price right-aligned in `width` with the unit-price decimals, then without its leading blanks.
std::string priceText(const Decimal& price, int decimals, int width);

struct MemberLabelFilter {
    std::string from, to;            // member numbers, both included
    std::string salesFrom, salesTo;  // a blank start sets no lower limit
    Date dateFrom, dateTo;           // an empty start sets no lower limit
    std::string ctmkname;            // the whole class; blank: any
    std::string area;                // contained in crareano; blank: any
};
struct GoodsLabelFilter {
    std::string from, to;  // goods numbers, both included
    std::string kindno;    // the trimmed category; blank: any
};

// The label work table (a work table from tempfile 'F', selected): its alias.
std::string labelTable(db::DataSession& s, LabelKind kind, const LabelSettings& set, const core::Tell& tell);
// The items into the work table, each with `copies`; answers how many the selection found (for
// goods: in the number range, before the category drops any).
long long selectMemberLabels(db::DataSession& s, const std::string& work, const MemberLabelFilter& f,
                             const LabelSettings& set, long long copies);
long long selectGoodsLabels(db::DataSession& s, const std::string& work, const GoodsLabelFilter& f,
                            long long copies);

// The label printer's sink (CUPS raw jobs unless set; tests write files).
device::RawPrinter& labelPrinter();
void setLabelPrinter(device::RawPrinter* p);

// What the built-in drivers made of the rows (for the caller and the tests).
struct LabelOutput {
    std::string file;      // the SATO or CSV file written
    bool written = false;  // the CSV file for another program, which the window names
    std::string bytes;     // the job sent to the label printer
    core::Outcome said;    // why nothing, or not everything, was printed
};
// Drops the work table's rows without a number and puts the goods number into the barcode for
// source '0'.
void prepareLabelRows(db::DataSession& s, const std::string& work, LabelKind kind, const LabelSettings& set);

// The site label program of the kind: "plabelsetc" (members) or "plabelset" (goods).
QString labelProgram(LabelKind kind);
// Runs the site label program `name` over the rows of `alias` with `variables` (amounts as
// numbers, dates as ISO texts) and `oPrinter` on the label printer of the settings (3/40) through
// labelPrinter(). The programs that ship are put in place where the site has none. Yes when it
// ran to its end; no with a missing program ("程序檔:<path> 未建立!") or one that failed. What the
// program says on its way goes through `tell`.
core::Reply runLabelProgram(db::DataSession& s, const QString& name, const std::string& alias,
                            const QVariantMap& variables, const core::Tell& tell);

// After the copies window: prepareLabelRows, then the driver over the rows in table order.
LabelOutput printLabels(db::DataSession& s, const std::string& work, LabelKind kind,
                        const LabelSettings& set);

// The copies windows plabbroc2 / plabbrog2 over the selected work table; false when cancelled.
bool labelCopies(db::DataSession& s, LabelKind kind, QWidget* parent);

// plabelctm, "會員條碼列印", and plabelg2, "商品條碼列印".
class LabelWindow : public MemberRangeWindow {
    Q_OBJECT
public:
    LabelWindow(LabelKind kind, db::DataSession& s, QWidget* parent = nullptr);
    ~LabelWindow() override;
    LabelKind kind;
    ui::PChoiceW* sales = nullptr;     // members
    DateRange* dates = nullptr;        // members
    ui::STextBox* category = nullptr;  // class (members) or category (goods)
    ui::STextBox* area = nullptr;      // members
    ui::STextBox* copies = nullptr;    // "列印數量"
    QPushButton *printPic = nullptr, *quitPic = nullptr, *adjustPic = nullptr, *layoutBtn = nullptr,
                *categoryPic = nullptr;
    std::function<bool()> copiesWindow;  // the copies window unless set
    std::function<QString()> pickCategory;
    LabelOutput last;  // of the last print
    void print();
    void layoutClick();
    void adjustClick();
    void categoryClick();

private:
    bool ownsGoods_ = false;
};

void registerLabelWindows();

}  // namespace hd::members
