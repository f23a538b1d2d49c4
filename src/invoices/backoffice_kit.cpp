#include "invoices/backoffice_kit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/lookup.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/numbers.h"
#include "core/settings_file.h"
#include "core/task.h"
#include "invoices/einvoice_xml.h"
#include "invoices/recpseq_window.h"
#include "invoices/window_kit.h"
#include "platform/text/cp950.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/controls/keyfields.h"
#include "ui/controls/small_classes.h"
#include "ui/dialogs/calendar.h"
#include "ui/dialogs/ebook.h"
#include "ui/forms/keyboard_button.h"
#include "ui/reports/prtseter.h"
#include "ui/reports/report_dispatch.h"
#include "ui/reports/report_window.h"
#include "ui/web/web_page.h"

namespace hd::invoices {

ui::GridColumn amountColumn(const char* header, int width) {
    return {.header = header,
            .field = "",
            .width = width,
            .expr =
                [](db::Cursor& c) {
                    return QString::fromStdString(std::string(
                        cp950::trim(core::getcomma(c.num("taxamount"), 14, settings::amountDecimals()))));
                },
            .align = Qt::AlignRight | Qt::AlignVCenter};
}

QString shownDate(const Date& d) {
    return QString::fromStdString(core::globals().showDate(d));
}

std::optional<Date> typedDate(const ui::STextBox* box) {
    const std::string t = box->text().trimmed().toStdString();
    if (t.empty()) return Date();
    return core::globals().parseDate(t);
}

// The opening of the back-office windows here: the caption and mode, a column with the heading.
QVBoxLayout* backOfficeColumn(ui::StdForms& w, const QString& title, int spacing) {
    w.setWindowTitle(title);
    w.pcondflag = 3;
    w.pxytype = 5;
    auto* lay = new QVBoxLayout(w.Form1());
    lay->setContentsMargins(24, 16, 24, 16);
    lay->setSpacing(spacing);
    lay->addWidget(windowHeading(w.Form1(), title), 0, Qt::AlignHCenter);
    return lay;
}

// The name of the company whose code the field holds; blank for none.
void showCompanyName(db::DataSession& s, ui::FGetKey* key, QLabel* name) {
    const std::string code(cp950::trim(key->text().toStdString()));
    const std::string found =
        code.empty() ? std::string()
                     : core::getfldname(s, db::Value(code), "company", "titleno", "titlename").text();
    name->setText(QString::fromStdString(std::string(cp950::rtrim(found))));
}

// The company of an allocation window: its key field (the caption stands in the window's grid)
// and the company's name beside it, which follows the typed code.
void companyField(ui::StdForms& w, ui::FGetKey*& key, QLabel*& name, int width) {
    w.session().use("COMPANY", "company").setOrder("companyn");
    key = new ui::FGetKey(w.Form1(), "titleno", "公司代號");
    static_cast<ui::KeyLookupOptions&>(*key) = companyKey();
    key->label1->hide();
    fitTouch(key->text1, 10);
    key->text1->setFixedWidth(width);
    name = fieldCaption(w.Form1(), "");
    name->setObjectName("titlename");
    ui::trackKeyboardInput(w, key->text1, "公司代號");
    QObject::connect(key->text1, &QLineEdit::textChanged, &w,
                     [s = &w.session(), key, name] { showCompanyName(*s, key, name); });
}

// The company picker's answer into the field: a code chosen is typed and its name shown, a cancel
// empties the name and leaves the code.
void takeCompany(ui::StdForms& w, ui::FGetKey* key, QLabel* name, const std::function<QString()>& pick) {
    const QString code = pick ? pick().trimmed() : QString();
    if (code.isEmpty()) {
        name->clear();
        return;
    }
    key->text1->setText(code);
    showCompanyName(w.session(), key, name);
}

}  // namespace hd::invoices
