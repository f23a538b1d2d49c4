#include "settings/advmark.h"

#include <QDir>
#include <QFile>

#include "core/globals.h"
#include "core/msgbox.h"
#include "ui/forms/adjust.h"
#include "ui/forms/site_scripts.h"
#include "ui/forms/window_table.h"

namespace hd::settings {

namespace {

constexpr int kPages = 27;

// The counter rows the current-number boxes show, unbuffered: a box writes its field when it is left.
void openAdvmarkTables(db::DataSession& s) {
    s.use("SEQNO", "seqno");
    s.use("HKSEQNO", "hkseqno");
}

// The page a third argument names: a number from 1 to 27, else none.
int pageArgument(const QVariantList& args) {
    if (args.size() < 3) return 0;
    const QVariant& v = args[2];
    const int type = v.metaType().id();
    const bool numeric = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong ||
                         type == QMetaType::ULongLong || type == QMetaType::Double;
    if (!numeric) return 0;
    const int page = v.toInt();
    return page >= 1 && page <= kPages ? page : 0;
}

}  // namespace

QString pointsFormulaTemplate() {
    return QString::fromUtf8(
        "// 點數計算設定檔 set_point: 結帳時計算本次銷售所得點數 (加點方式依計算公式時使用)\n"
        "// values.nOut_amt  : 銷售總額\n"
        "// values.nUse_point: 本次使用點數\n"
        "// 最後一行的值即本次加點點數 (nNew_point)\n"
        "var nOut_amt = Number(values.nOut_amt) || 0;\n"
        "var nUse_point = Number(values.nUse_point) || 0;\n"
        "var nNew_point = 0;\n"
        "\n"
        "// 例: 每消費 100 元得 1 點\n"
        "nNew_point = Math.floor(nOut_amt / 100);\n"
        "\n"
        "nNew_point;\n");
}

Advmark::Advmark(QWidget* parent, db::DataSession* callerSession, const QVariantList& args)
    : SettingsForm(advmarkTable(), callerSession ? callerSession : core::globals().session.get(), parent,
                   openAdvmarkTables),
      args_(args) {
    // Anchor 4 on the designed layout, centred on the others: 1010 x 750 fits at the anchor of a
    // 1366 x 768 screen and on a 1024 x 768 one.
    pxytype = core::globals()._checkmode == 1 ? 4 : 5;
    resize(1010, 750);
    wire();
    if (const int page = pageArgument(args_)) showPage(page);
}

void Advmark::initFormSet() {
    // The per-window rights only with exactly the menu's column and row; the window has no command
    // bar, so they change nothing on it.
    if (args_.size() == 2) initRights(args_[0].toInt(), args_[1].toInt());
}

void Advmark::wire() {
    connect(button("prn5_28"), &QPushButton::clicked, this, [this] { printerClick("text5_28"); });
    connect(button("prn6_53"), &QPushButton::clicked, this, [this] { printerClick("text6_53"); });
    connect(button("layout5_28"), &QPushButton::clicked, this, &Advmark::ticketLayoutClick);
    connect(button("layout6_53"), &QPushButton::clicked, this, &Advmark::proofLayoutsClick);
    connect(button("setpointbtn"), &QPushButton::clicked, this, &Advmark::pointsFormulaClick);
    connect(button("morebtn"), &QPushButton::clicked, this, &Advmark::moreClick);
    // "More" follows the channel: shown only for the provider whose link settings it opens.
    auto* channel = control<ui::OpKey>("opkey6_98");
    QPushButton* more = button("morebtn");
    more->setVisible(channel->value() == 3);
    connect(channel, &ui::OpKey::valueChanged, more, [more](int v) { more->setVisible(v == 3); });
}

void Advmark::printerClick(const QString& box) {
    choosePrinterInto(control<ui::STextBox>(box));
}

void Advmark::ticketLayoutClick() {
    makePrinterCurrent(control<ui::STextBox>("text5_28")->text());
    ui::editReportLayout("rpticktot", this);
}

void Advmark::proofLayoutsClick() {
    makePrinterCurrent(control<ui::STextBox>("text6_53")->text());
    // Each opens once the one before it is closed (the editor is modal); a missing one is said and
    // the next one opens all the same.
    for (const char* layout : {"rprecpe1", "rprecpe21", "rprecpe22"}) ui::editReportLayout(layout, this);
}

void Advmark::pointsFormulaClick() {
    if (!ui::mayChangeSitePrograms()) return;
    QString path = ui::siteScriptFile("set_point");
    if (path.isEmpty()) {
        path = ui::programFolder() + "/set_point.js";
        const bool en = core::globals().english();
        const std::string ask = en ? "YThe points formula file (" + path.toStdString() +
                                         ") does not exist. Make one from the template?"
                                   : "Y點數計算設定檔(" + path.toStdString() + "),不存在,自動產生設定檔!";
        if (core::msgbox(ask) != core::kYes) return;
        QDir().mkpath(ui::programFolder());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            f.write(pointsFormulaTemplate().toUtf8()) < 0) {
            core::msgbox((en ? "WThe points formula file cannot be made: " : "W點數計算設定檔無法產生:") +
                         (path + " " + f.errorString()).toStdString());
            return;
        }
    }
    ui::editAndPrepare(path, this);
}

void Advmark::moreClick() {
    // The provider link settings save their own places of strings 5 and 6 at once; this window's
    // save keeps them.
    ui::openWindow("setunimark", this);
}

}  // namespace hd::settings
