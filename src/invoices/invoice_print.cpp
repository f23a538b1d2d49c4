#include "invoices/invoice_print.h"

#include <QDate>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/globals.h"
#include "core/tables.h"
#include "platform/report/cursor_source.h"
#include "platform/report/default_layouts.h"
#include "platform/report/outputs.h"
#include "platform/report/row_source.h"

namespace hd::invoices {

namespace {

class SystemPrinter : public LayoutOutput {
public:
    report::RenderResult print(const report::Layout& layout, report::RowSource& rows,
                               const report::RenderOptions& options, const std::string& printer) override {
        QPrinter p(QPrinter::HighResolution);
        const QString name = QString::fromStdString(printer).trimmed();
        if (!name.isEmpty()) {
            if (QPrinterInfo::printerInfo(name).isNull()) {
                report::RenderResult r;
                r.ok = false;
                r.error = QString("印表機 %1 未安裝").arg(name);
                return r;
            }
            p.setPrinterName(name);
        }
        return report::printReport(layout, rows, p, options);
    }
};

LayoutOutput* g_output = nullptr;

}  // namespace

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

QString printLayout(db::DataSession& s, const std::string& alias, const QString& layout,
                    const report::Values& values, const std::string& printer, bool countPages) {
    const QString folder = QString::fromStdString((core::globals().workDir / "rpt").string());
    // The layouts that ship with the program, where the site has none of its own (a fresh site).
    report::installDefaultLayouts(folder);
    const QString path = report::findLayout(folder, layout);
    if (path.isEmpty()) return QString("報表格式檔 %1 不存在(%2)").arg(layout, folder);
    const report::ParseResult parsed = report::loadLayout(path);
    if (!parsed.ok()) return parsed.errorText();
    db::Cursor& c = s.at(alias);
    c.goTop();
    report::CursorRowSource rows(c);
    report::RenderOptions options;
    options.values = values;
    if (countPages) {
        options.values["nTotpage"] = -1;
        const report::RenderResult counted = report::countPages(*parsed.layout, rows, options.values);
        if (!counted.ok) return counted.error;
        options.values["nTotpage"] = counted.pages;
        rows.rewind();
        c.goTop();
    }
    const report::RenderResult r = invoiceOutput().print(*parsed.layout, rows, options, printer);
    c.goTop();
    return r.ok ? QString() : r.error;
}

}  // namespace hd::invoices
