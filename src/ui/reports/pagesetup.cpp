/*
 * Runs the printer and page dialogs and carries the current printer's settings onward, either as
 * rows of a cursor or as lines in the [report] section of a layout file. A dialog set in
 * reportUi() takes the place of the real window wherever one is offered. setprinter and set92pzno
 * work on the shared currentPrinter(), so a choice made in the page set-up dialog is what a later
 * set92pzno writes, whereas choosePrinterName works on a printer object of its own. The byte
 * helpers at the end use none of this state.
 */
#include "ui/reports/pagesetup.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QTextStream>
#include <algorithm>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/named/basic.h"
#include "core/tables.h"
#include "platform/report/layout.h"
#include "platform/report/sinks.h"
#include "ui/controls/dialog_kit.h"
#include "ui/forms/procedures.h"
#include "ui/forms/show_outcome.h"
#include "ui/reports/printer.h"
#include "ui/reports/report_ui.h"

namespace hd::ui {

namespace {

// The page-number prompt: total pages, then from and to.
class PageNoWindow : public QDialog {
public:
    // The two numbers are the fields' presets and also where the answer goes, so the caller's
    // variables must outlive the window.
    PageNoWindow(int total, int& first, int& last)
        : QDialog(QApplication::activeWindow(), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                                                    Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
          first_(first), last_(last) {
        setObjectName("getpageno");
        setWindowTitle(tr2("列印頁數選擇視窗", "Print pages to select"));
        auto* g = new QGridLayout(this);
        g->setContentsMargins(20, 16, 20, 16);
        g->setSpacing(10);
        auto label = [&](const QString& t) {
            auto* l = new QLabel(t, this);
            setPixelFont(l, 22);
            return l;
        };
        auto field = [&](const char* name, int v) {
            auto* e = new QLineEdit(QString::number(v), this);
            e->setObjectName(name);
            e->setValidator(new QIntValidator(0, 9999, e));
            e->setMaxLength(4);
            e->setFixedSize(100, 52);
            e->setAlignment(Qt::AlignRight);
            setPixelFont(e, 24);
            return e;
        };
        g->addWidget(label(tr2("總頁數:", "Total pages:") + QString::number(total)), 0, 0, 1, 4);
        g->addWidget(label(tr2("列印頁數:從", "Print page:From")), 1, 0);
        from_ = field("lnbegpageno", first);
        g->addWidget(from_, 1, 1);
        g->addWidget(label(tr2(" 至", " to")), 1, 2);
        to_ = field("lnendpageno", last);
        g->addWidget(to_, 1, 3);
        auto* ok = new QPushButton(tr2("確定", "OK"), this);
        ok->setObjectName("okbtn");
        ok->setMinimumSize(140, 60);
        setPixelFont(ok, 20);
        ok->setDefault(true);
        g->addWidget(ok, 2, 0, 1, 4, Qt::AlignCenter);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
    // OK, Escape and the title bar's close all end in done(), so a closed window hands back its
    // fields just as OK does. An emptied field reads as 0.
    void done(int r) override {
        // Leaving the fields in any way reads them.
        first_ = from_->text().toInt();
        last_ = to_->text().toInt();
        QDialog::done(r);
    }

private:
    int& first_;
    int& last_;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
};

// One decimal, dropped when it is zero: 210.0 gives "210" and 215.9 gives "215.9".
QString mmText(double v) {
    QString s = QString::number(v, 'f', 1);
    if (s.endsWith(".0")) s.chop(2);
    return s;
}

}  // namespace

bool pageSetupDialog(QPrinter& printer) {
    if (reportUi().pageSetupDialog) return reportUi().pageSetupDialog(printer);
    QPageSetupDialog d(&printer, QApplication::activeWindow());
    return d.exec() == QDialog::Accepted;
}

bool printerChoice() {
    if (reportUi().printerDialog) return reportUi().printerDialog(currentPrinter());
    return getPrn();
}

std::optional<QString> choosePrinterName(const QString& preset) {
    if (reportUi().printerNameDialog) return reportUi().printerNameDialog(preset);
    // A printer object of this call alone: what the dialog sets on it does not reach
    // currentPrinter(), and only the name is handed back.
    QPrinter p;
    // A preset that is not among the installed printers is passed over, and the dialog then opens
    // on the printer p was made with.
    if (QPrinterInfo::availablePrinterNames().contains(preset.trimmed())) p.setPrinterName(preset.trimmed());
    bool ok;
    if (reportUi().printerDialog) {
        ok = reportUi().printerDialog(p);
    } else {
        QPrintDialog d(&p, QApplication::activeWindow());
        ok = d.exec() == QDialog::Accepted;
    }
    if (!ok) return std::nullopt;
    return p.printerName();
}

QString setprinterValue(const QString& caption, double number) {
    static const QStringList divided = {QString::fromUtf8("紙張寬(Paper width)"), QString::fromUtf8("紙張高(Paper height)"),
                                        "Paper width", "Paper height"};
    // The caption alone decides the division, whichever block the row belongs to. An A4 width
    // comes in as 21000 from the page set-up block and reads "2100.00"; from the device block it
    // comes in as 2100 and reads "210.00". "Paper length" is not in the list and keeps its number.
    if (divided.contains(caption)) number /= 10.0;
    return QString::number(number, 'f', 2);
}

bool setprinter(db::DataSession& session) {
    QPrinter& p = currentPrinter();
    if (!pageSetupDialog(p)) return false;
    const bool en = core::globals().english();
    db::Cursor* c =
        core::createdbf(session, "csResult", {"src C(20)", "name C(40)", "value C(80)"}, &showOutcome);
    // By now the printer already carries what was chosen in the dialog; false here means that only
    // the listing could not be made.
    if (!c) return false;
    // Adds one row. A QString value is stored as it is; any other type is read as a number and
    // goes through setprinterValue with the caption in the language in force, so a caption changed
    // here must be changed in that function's list too.
    auto add = [&](const char* src, const char* zh, const char* enCaption, const QVariant& v) {
        const QString caption = en ? QString::fromUtf8(enCaption) : QString::fromUtf8(zh);
        const QString value = v.userType() == QMetaType::QString ? v.toString() : setprinterValue(caption, v.toDouble());
        c->appendBlank();
        c->replace("src", db::Value(std::string(src)));
        c->replace("name", db::Value(caption.toStdString()));
        c->replace("value", db::Value(value.toStdString()));
    };
    // The page set-up block: sizes and margins in hundredths of a millimetre.
    QPageLayout mm = p.pageLayout();
    mm.setUnits(QPageLayout::Millimeter);
    const QSizeF paper = mm.fullRect(QPageLayout::Millimeter).size();
    const QMarginsF minm = mm.minimumMargins(), m = mm.margins();
    const char* psd = "PAGESETUPDLG";
    add(psd, "紙張寬(Paper width)", "Paper width", paper.width() * 100);
    add(psd, "紙張高(Paper height)", "Paper height", paper.height() * 100);
    add(psd, "最小左邊界(MinMargin left)", "MinMargin left", minm.left() * 100);
    add(psd, "最小上邊界(MinMargin top)", "MinMargin top", minm.top() * 100);
    add(psd, "最小右邊界(MinMargin right)", "MinMargin right", minm.right() * 100);
    add(psd, "最小下邊界(MinMargin bottom)", "MinMargin bottom", minm.bottom() * 100);
    add(psd, "左邊界(Margin left)", "Margin left", m.left() * 100);
    add(psd, "上編界(Margin top)", "Margin top", m.top() * 100);
    add(psd, "右編界(Margin right)", "Margin right", m.right() * 100);
    add(psd, "下編界(Margin bottom)", "Margin bottom", m.bottom() * 100);
    // The device block: paper lengths in tenths of a millimetre, portrait.
    const QPageSize ps = mm.pageSize();
    // The page size knows no orientation, while fullRect() above follows it. For landscape A4 the
    // page set-up block therefore starts from a width of 297 mm and this block from 210 mm.
    const QSizeF portrait = ps.size(QPageSize::Millimeter);
    // A printer that writes PDF and has no name is listed as "PDF", so the name rows are not left
    // blank.
    const QString device = p.outputFormat() == QPrinter::PdfFormat && p.printerName().isEmpty() ? QString("PDF")
                                                                                                 : p.printerName();
    const char* dm = "DEVMODE";
    add(dm, "印表機名稱(Device name)", "Device name", device.left(31));
    add(dm, "紙張名稱(Form name)", "Form name", ps.name().left(31));
    add(dm, "驅動程式版本(Driver version)", "Driver version", 0);
    add(dm, "DEVMODE structure size", "DEVMODE structure size", 156);
    add(dm, "方向性(Orientation)", "Orientation", mm.orientation() == QPageLayout::Landscape ? 2 : 1);
    add(dm, "頁號(Paper size)", "Paper size", ps.windowsId());
    add(dm, "紙張長(Paper length)", "Paper length", std::round(portrait.height() * 10));
    add(dm, "紙張寬(Paper width)", "Paper width", std::round(portrait.width() * 10));
    add(dm, "度量(Scale)", "Scale", 100);
    add(dm, "列印份數(Copies)", "Copies", p.copyCount());
    add(dm, "預設來源(Default source)", "Default source", report::paperSourceCode(p.paperSource()));
    add(dm, "列印品質(Print quality)", "Print quality", p.resolution());
    add(dm, "Y解析度(Y resolution)", "Y resolution", p.resolution());
    add(dm, "媒體(Media type)", "Media type", 0);
    add(dm, "Ditherting type", "Ditherting type", 0);
    const char* dn = "DEVNAMES";
    add(dn, "驅動程式(Device driver name)", "Device driver name",
        p.outputFormat() == QPrinter::PdfFormat ? QString("PDF") : QString("CUPS"));
    // The whole name, where the DEVMODE row above holds at most its first 31 characters.
    add(dn, "印表機名稱(Device name)", "Device name", device);
    add(dn, "輸出埠(Output port)", "Output port", p.outputFileName().isEmpty() ? device : p.outputFileName());
    // The test for an empty name keeps a nameless PDF printer from counting as the default on a
    // station without a default printer, where both names would be empty and so equal.
    add(dn, "預設印表機(The printer is default)", "The printer is default",
        !p.printerName().isEmpty() && p.printerName() == QPrinterInfo::defaultPrinterName() ? 1 : 0);
    // Appending leaves the cursor on the last row; whoever reads csResult next starts at the
    // first.
    c->goTop();
    return true;
}

void getpageno(const int* nTotpage, int& lnbegpageno, int& lnendpageno) {
    // -1 and the other counting requests are no page total.
    const int total = nTotpage && *nTotpage > 0 ? *nTotpage : 100;
    // The presets must be in the caller's variables before either prompt runs, because both
    // prompts get them as their starting values and write the answer over them.
    lnbegpageno = 1;
    lnendpageno = total;
    if (reportUi().askPageNumbers) {
        reportUi().askPageNumbers(total, lnbegpageno, lnendpageno);
    } else {
        PageNoWindow w(total, lnbegpageno, lnendpageno);
        w.exec();
    }
    // The message is built before the swap, so it names the end first. For an entry of 9 to 3 it
    // says from 3 to 9, each number padded to five places, and the swap then makes the variables
    // match. Equal numbers pass as a range of one page.
    if (lnendpageno < lnbegpageno) {
        auto n5 = [](int v) { return QString::number(v).rightJustified(5, ' '); };
        core::msgbox((tr2("S頁數起迄輸入錯誤,電腦自動調整為從",
                          "Spage number input error,computer automatically replace from") +
                      n5(lnendpageno) + tr2(" 至 ", " to ") + n5(lnbegpageno))
                         .toStdString());
        std::swap(lnbegpageno, lnendpageno);
    }
}

bool set92pzno(const QString& layoutFile) {
    // With this setting on there is nothing to write, which counts as success; the file is not
    // even opened.
    if (settings::on(settings::named::pageNumbersOff)) return true;
    QFile f(layoutFile);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    // Closed before the new file takes its place, since some platforms refuse to replace a file
    // that is still open.
    f.close();
    // The current printer's paper (a name the layouts know, else its size in millimetres, which
    // carries width and length), paper source and copies (at least one).
    QPrinter& printer = currentPrinter();
    const QPageSize ps = printer.pageLayout().pageSize();
    // A paper the layouts do not know by its key is written as its size: 100 by 150.5 mm becomes
    // "100x150.5".
    QString paper = ps.key();
    if (!report::paperSize(paper)) {
        const QSizeF s = ps.size(QPageSize::Millimeter);
        paper = mmText(s.width()) + "x" + mmText(s.height());
    }
    const QString values[][2] = {
        {"paper", paper},
        {"source", QString::number(report::paperSourceCode(printer.paperSource()))},
        {"copies", QString::number(std::max(1, printer.copyCount()))},
    };
    // The [report] section's lines come back trimmed; a key it does not hold is not added.
    QStringList out;
    bool inReport = false;
    for (const QString& raw : lines) {
        const QString t = raw.trimmed();
        // Each section heading sets the state anew, so lines after the next heading are left alone
        // again, and a second [report] section would be treated like the first.
        if (t.startsWith('[')) inReport = t.compare("[report]", Qt::CaseInsensitive) == 0;
        // Comments, headings and lines without "=" keep their wording. Outside the section the raw
        // line goes back, with the carriage return it may end in; inside it the trimmed one does.
        if (!inReport || t.startsWith('#') || !t.contains('=')) {
            out << (inReport ? t : raw);
            continue;
        }
        // The key is compared in lower case and a matching line is written anew: with A5 chosen,
        // "Paper=A4" becomes "paper = A5". Lines with other keys are only trimmed.
        const QString key = t.section('=', 0, 0).trimmed().toLower();
        QString line = t;
        for (const auto& v : values)
            if (key == v[0]) line = v[0] + " = " + v[1];
        out << line;
    }
    const QByteArray text = out.join('\n').toUtf8();
    // A layout with nothing but blanks is left as it is and counts as done.
    if (text.trimmed().isEmpty()) return true;
    // Written beside and then put in its place, so a failed write leaves the layout as it was.
    QSaveFile save(layoutFile);
    if (!save.open(QIODevice::WriteOnly)) return false;
    save.write(text);
    // commit() also fails when the write before it failed, so its answer covers both steps.
    return save.commit();
}

// Each byte is made unsigned before it is widened; a plain char of 0x80 or more could otherwise
// spread its sign over the upper bits. The bytes 34 12 give 0x1234. An offset that does not leave
// two bytes gives 0, the same as a stored zero.
uint32_t buf2word(const QByteArray& b, int o) {
    if (o < 0 || o + 2 > b.size()) return 0;
    return static_cast<uint32_t>(static_cast<uint8_t>(b[o])) | static_cast<uint32_t>(static_cast<uint8_t>(b[o + 1])) << 8;
}

// Low word first: 78 56 34 12 gives 0x12345678. The range is tested for all four bytes here, so a
// block cut short gives 0 and not just its lower half.
uint32_t buf2dword(const QByteArray& b, int o) {
    if (o < 0 || o + 4 > b.size()) return 0;
    return buf2word(b, o) | buf2word(b, o + 2) << 16;
}

// The reverse of buf2dword: 0x12345678 becomes 78 56 34 12.
QByteArray num2dword(uint32_t v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    return b;
}

}  // namespace hd::ui
