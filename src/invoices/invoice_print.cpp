#include "invoices/invoice_print.h"

#include <QApplication>
#include <QDate>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <set>

#include "core/globals.h"
#include "core/tables.h"
#include "platform/report/cursor_source.h"
#include "platform/report/default_layouts.h"
#include "platform/report/outputs.h"
#include "platform/report/row_source.h"
#include "platform/text/trimmed.h"
#include "settings/setting_place.h"
#include "ui/reports/report_dispatch.h"

namespace hd::invoices {

namespace {

class SystemPrinter : public LayoutOutput {
public:
    PrinterCheck printerFor(const std::string& printer) override { return ui::stationPrinter(printer); }
    report::RenderResult print(const report::Layout& layout, report::RowSource& rows,
                               const report::RenderOptions& options, const std::string& printer) override {
        QPrinter p(QPrinter::HighResolution);
        QString name = QString::fromStdString(printer).trimmed();
        if (!name.isEmpty()) p.setPrinterName(name);
        if (name.isEmpty()) name = QPrinterInfo::defaultPrinterName();
        report::RenderResult r = report::printReport(layout, rows, p, options);
        // The renderer's own words are for the layout's author; the user hears the printer's.
        if (!r.ok && !r.cancelled) r.error = ui::printerTrouble(name);
        return r;
    }
};

// Pages drawn for nothing: whether the layout itself runs.
class Discard : public report::PageSink {
public:
    bool page(const report::Page&) override { return true; }
};

LayoutOutput* g_output = nullptr;

core::Outcome failure(const Document& doc, const QString& why, bool printer) {
    std::string text = doc.caption + "列印失敗:" + why.toStdString();
    if (printer && doc.printerSetting)
        text += "\n請檢查印表機,或至 " + settings::settingPlace(*doc.printerSetting) + " 改設印表機";
    else if (printer)
        text += "\n請檢查本機的預設印表機";
    return core::Outcome::warning(text);
}

}  // namespace

std::string settingLine(const settings::named::Entry& e) {
    return "請至 " + settings::settingPlace(e) + " 設定";
}

LayoutOutput& systemPrinter() {
    static SystemPrinter p;
    return p;
}

LayoutOutput& invoiceOutput() {
    return g_output ? *g_output : systemPrinter();
}

void setInvoiceOutput(LayoutOutput* out) {
    g_output = out;
}

QVariant layoutText(const std::string& s) {
    return QString::fromStdString(s);
}

QVariant layoutMoney(const Decimal& d) {
    return report::decimalValue(d);
}

QVariant layoutDate(const Date& d) {
    return d.isEmpty() ? QVariant() : QVariant(QDate(d.year(), d.month(), d.day()));
}

void addPaymentValues(report::Values& v, const SaleHeader& h) {
    for (auto [name, amount] :
         std::initializer_list<std::pair<const char*, const Decimal*>>{{"lnCashpay", &h.cashpay},
                                                                       {"lnRetpay", &h.retcash},
                                                                       {"lnCrdpay", &h.crdpay},
                                                                       {"lnPrepay", &h.prepay},
                                                                       {"lnCkpay", &h.ckpay},
                                                                       {"lnBillpay", &h.billpay},
                                                                       {"lnPcardpay", &h.pcardpay},
                                                                       {"lnDebtamt", &h.debtamt},
                                                                       {"lnOthpay1", &h.othpay1},
                                                                       {"lnOthpay2", &h.othpay2},
                                                                       {"lnOthpay3", &h.othpay3},
                                                                       {"lnDiscount", &h.discount},
                                                                       {"lnMuamt", &h.muamt}})
        v[name] = layoutMoney(*amount);
    v["lnOthpay"] = layoutMoney(h.otherPayments());
    v["lcCrdno"] = layoutText(h.crdno);
}

std::string copyLines(db::DataSession& s, db::Cursor& lines) {
    const std::string name = core::tempfile('C');
    s.db().createWorkTable(name, lines.def().fields);
    db::Cursor& t = s.use(name);
    lines.scan([&](db::Cursor& l) {
        t.appendBlank();
        for (int i = 0; i < l.fieldCount(); ++i) t.replace(i, l.value(i));
        return true;
    });
    lines.goTop();
    t.goTop();
    return name;
}

namespace {

// The print of one document; without its printer it goes to the preview at once, or, in a run,
// into the run's pages (`gather`, whose preview is titled by `title` when it is still empty).
DocumentPrint printOrGather(db::DataSession& s, const std::string& alias, const Document& doc,
                            const report::Values& values, const core::Tell& tell, ui::PreviewRun* gather,
                            QString* title) {
    DocumentPrint out;
    const QString folder = QString::fromStdString((core::globals().workDir / "rpt").string());
    // The layouts that ship with the program, where the site has none of its own (a fresh site).
    report::installDefaultLayouts(folder);
    const QString path = report::findLayout(folder, doc.layout);
    if (path.isEmpty()) {
        out.said = failure(doc, QString("報表格式檔 %1 不存在(%2)").arg(doc.layout, folder), false);
        return out;
    }
    report::ParseResult parsed = report::loadLayout(path);
    const QString broken = QString("報表格式檔 %1 有誤,請修正:").arg(path);
    if (!parsed.ok()) {
        out.said = failure(doc, broken + parsed.errorText(), false);
        return out;
    }
    db::Cursor& c = s.at(alias);
    c.goTop();
    report::CursorRowSource rows(c);
    report::RenderOptions options;
    options.values = values;
    if (doc.countPages) {
        options.values["nTotpage"] = -1;
        const report::RenderResult counted = report::countPages(*parsed.layout, rows, options.values);
        if (!counted.ok) {
            out.said = failure(doc, broken + counted.error, false);
            return out;
        }
        options.values["nTotpage"] = counted.pages;
        rows.rewind();
        c.goTop();
    }
    LayoutOutput& output = invoiceOutput();
    if (const PrinterCheck check = output.printerFor(doc.printer); !check.ok) {
        // A program without windows has no preview to show it in.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            out.said = failure(doc, QString::fromStdString(check.why), true);
            return out;
        }
        const std::string before = s.selected();
        s.select(alias);
        out.previewed = true;
        const std::string place = doc.printerSetting ? settings::settingPlace(*doc.printerSetting) : std::string();
        const ui::NoPrinter noPrinter{doc.caption, check.why, place, true};
        if (gather) {
            ui::tellNoPrinter(noPrinter, tell);
            const report::RenderResult r = gather->add(*parsed.layout, options.values);
            if (!r.ok) out.said = failure(doc, broken + r.error, false);
            if (title && title->isEmpty()) *title = noPrinter.title();
        } else {
            out.printed = ui::previewForNoPrinter(s, std::move(*parsed.layout), options.values, noPrinter, tell);
        }
        if (!before.empty() && s.used(before)) s.select(before);
        c.goTop();
        return out;
    }
    const report::RenderResult r = output.print(*parsed.layout, rows, options, doc.printer);
    c.goTop();
    if (r.ok || r.cancelled) {
        out.printed = r.ok;
        return out;
    }
    // The layout's own fault, or the printer's: every page drawn and thrown away tells them apart.
    rows.rewind();
    Discard discard;
    const report::RenderResult dry = report::render(*parsed.layout, rows, options, &discard);
    c.goTop();
    out.said = dry.ok ? failure(doc, r.error, true) : failure(doc, broken + dry.error, false);
    return out;
}

}  // namespace

DocumentPrint printDocument(db::DataSession& s, const std::string& alias, const Document& doc,
                            const report::Values& values, const core::Tell& tell) {
    return printOrGather(s, alias, doc, values, tell, nullptr, nullptr);
}

DocumentRun::DocumentRun(db::DataSession& s, core::Tell tell)
    : s_(s), tell_(std::move(tell)), gathered_(std::make_unique<ui::PreviewRun>(s)) {}

DocumentRun::~DocumentRun() {
    finish();
}

DocumentPrint DocumentRun::print(const std::string& alias, const Document& doc, const report::Values& values) {
    if (!gathered_) {  // a run goes on after its preview: a new one
        gathered_ = std::make_unique<ui::PreviewRun>(s_);
        title_.clear();
    }
    return printOrGather(s_, alias, doc, values, tell_, gathered_.get(), &title_);
}

bool DocumentRun::finish() {
    if (!gathered_) return false;
    const std::unique_ptr<ui::PreviewRun> run = std::move(gathered_);
    return run->show(title_);
}

}  // namespace hd::invoices
