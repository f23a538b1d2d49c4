#include "ui/forms/adjust.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/globals.h"
#include "core/msgbox.h"
#include "platform/report/layout.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/text_editor.h"
#include "ui/forms/site_scripts.h"
#include "ui/reports/report_sources.h"
#include "ui/style.h"

namespace hd::ui {

namespace {

QMap<QString, AdjustEntry>& registry() {
    static QMap<QString, AdjustEntry> r;
    return r;
}

void say(const QString& text) {
    core::msgbox(text.toStdString());
}

}  // namespace

AdjustWindow::AdjustWindow(const QString& name, Template t, const QString& caption,
                           const QString& reportWindow, std::vector<Layout> layouts, QWidget* parent)
    : StdForms(name, parent), template_(t), layouts_(std::move(layouts)) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    pcondflag = 3;  // the option groups take input
    psetbackcolor = 0;
    pxytype = 5;
    if (t == Template::Report) pfuture2 = reportWindow;

    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(28, 20, 28, 20);
    lay->setSpacing(14);
    Form1()->setStyleSheet(ui::css("#Form1{border:2px solid @frame;}"));
    QLabel* head = touchLabel(Form1(), "slabel1", QString::fromUtf8("調整處理視窗"), 26);
    head->setAlignment(Qt::AlignCenter);
    lay->addWidget(head);
    lay->addWidget(touchLabel(Form1(), "slabel2", QString::fromUtf8("調整項目")));
    const QStringList choices = t == Template::Maintenance
                                    ? QStringList{QString::fromUtf8("欄位名稱調整(Screen)")}
                                    : QStringList{QString::fromUtf8("報表格式調整(Report)"),
                                                  QString::fromUtf8("欄位名稱調整(Screen)"),
                                                  QString::fromUtf8("匯出程式調整(Export)")};
    opkey1_ = new OpKey(Form1(), "opkey1", static_cast<int>(choices.size()), Qt::Vertical);
    opkey1_->setCaptions(choices);
    lay->addWidget(opkey1_);
    // A report without layouts to choose from keeps the two other choices.
    if (t == Template::Report && layouts_.empty()) {
        opkey1_->button(1)->setEnabled(false);
        opkey1_->setValue(2);
    }
    if (t == Template::Report && layouts_.size() > 1) {
        QStringList names;
        for (const Layout& l : layouts_) names << l.caption;
        opkey2_ = new OpKey(Form1(), "opkey2", static_cast<int>(names.size()), Qt::Horizontal);
        opkey2_->setCaptions(names);
        lay->addWidget(opkey2_);
        connect(opkey1_, &OpKey::valueChanged, this, [this](int v) { opkey2_->setEnabled(v == 1); });
    }
    auto* keys = new QHBoxLayout;
    keys->addStretch(1);
    QPushButton* ok = touchButton(Form1(), "okbtn", QString::fromUtf8("確定"), 140);
    QPushButton* close = touchButton(Form1(), "closebtn", QString::fromUtf8("關閉"), 140);
    connect(ok, &QPushButton::clicked, this, &AdjustWindow::okClick);
    connect(close, &QPushButton::clicked, this, &AdjustWindow::closeClick);
    keys->addWidget(ok);
    keys->addWidget(close);
    lay->addLayout(keys);
    setFixedSize(lay->sizeHint().expandedTo(QSize(480, 0)));
}

QString AdjustWindow::scriptName() const {
    return pscrprg.trimmed().isEmpty() ? objectName() : pscrprg.trimmed();
}

QString AdjustWindow::exportName() const {
    return "ex_" + pfuture2.toString().trimmed();
}

bool editSiteScript(const QString& name, const QString& missingHead, QWidget* parent,
                    const QString& beforePrepare) {
    const QString path = siteScriptPath(name);
    if (!QFileInfo::exists(path)) {
        say(missingHead + path + QString::fromUtf8("),不存在"));
        return false;
    }
    if (!mayChangeSitePrograms()) return false;
    editAndPrepare(path, parent, beforePrepare);
    return true;
}

bool editReportLayout(const QString& name, QWidget* parent) {
    const QString found = report::findLayout(reportFolder(), name.trimmed());
    const QString path = found.isEmpty() ? reportFolder() + "/" + name.trimmed() + ".rpl" : found;
    if (found.isEmpty()) {
        say(QString::fromUtf8("S報表格式檔(") + path + QString::fromUtf8("),不存在"));
        return false;
    }
    if (!mayChangeSitePrograms()) return false;
    // No layout designer of our own yet: the layout is a text file, edited as one and read back
    // so that a mistake is said at once, not at the next print.
    TextEditor::edit(path, parent);
    QString error;
    if (!loadReportLayout(name, &error)) say(error);
    return true;
}

namespace {
const QString kScriptMissing = QString::fromUtf8("S欄位名稱調整檔(");
}

void AdjustWindow::okClick() {
    commitPendingInput();
    if (template_ == Template::Maintenance) {
        editSiteScript(scriptName(), kScriptMissing, this);
        return;
    }
    switch (opkey1_->value()) {
        case 1: {
            if (layouts_.empty()) return;
            const int i = opkey2_ ? std::max(1, opkey2_->value()) - 1 : 0;
            const Layout& l =
                layouts_[static_cast<size_t>(std::min<int>(i, static_cast<int>(layouts_.size()) - 1))];
            if (l.printerProgram)
                editSiteScript(l.name, kScriptMissing, this);
            else
                editReportLayout(l.name, this);
            return;
        }
        case 2:
            editSiteScript(scriptName(), kScriptMissing, this);
            return;
        case 3:
            editSiteScript(exportName(), QString::fromUtf8("S匯出檔("), this);
            return;
        default:
            return;
    }
}

void AdjustWindow::closeClick() {
    done(QDialog::Accepted);
}

ScrStdadj::ScrStdadj(const QString& cAdjPrgname, const QString& reportWindow, QWidget* parent)
    : AdjustWindow("scr_stdadj", reportWindow.isEmpty() ? Template::Maintenance : Template::Report,
                   QString::fromUtf8("系統調整劃面"), reportWindow, {}, parent),
      cAdjPrgname_(cAdjPrgname) {}

QString ScrStdadj::scriptName() const {
    return cAdjPrgname_;
}

void registerAdjustWindow(const AdjustEntry& entry) {
    registry()[entry.name.trimmed().toLower()] = entry;
}
void unregisterAdjustWindow(const QString& name) {
    registry().remove(name.trimmed().toLower());
}

bool openAdjustWindow(const QString& name, QWidget* parent, const QString& reportWindow) {
    auto it = registry().find(name.trimmed().toLower());
    if (it == registry().end()) return false;
    AdjustWindow w(it->name, it->kind, it->caption, reportWindow, it->layouts, parent);
    w.run();
    return true;
}

void adjustFromCommandBar(StdForms& f) {
    if (openAdjustWindow(siteScriptName(f), &f)) return;
    ScrStdadj w("Scr_" + f.objectName(), {}, &f);
    w.run();
}

void adjustFromPrintBar(StdForms& f) {
    if (openAdjustWindow(siteScriptName(f), &f, f.objectName())) return;
    ScrStdadj w("Scr_" + f.objectName(), f.objectName(), &f);
    w.run();
}

bool developerMachine() {
    return QFileInfo::exists(QString::fromStdString((core::globals().workDir / "sysinit.set").string()));
}

void developerClick(StdForms& f, const DeveloperWording& wording) {
    const QString path = siteScriptPath(siteScriptName(f));
    if (!QFileInfo::exists(path)) {
        say(wording.missingHead + path + QString::fromUtf8("),不存在"));
        return;
    }
    if (!mayChangeSitePrograms()) return;
    editAndPrepare(path, &f, wording.beforePrepare);
}

QPushButton* developerButton(StdForms& f, QWidget* parent, const QString& name, const QString& text,
                             DeveloperWording wording) {
    QPushButton* b = touchButton(parent, name, text, 120);
    b->setVisible(developerMachine());
    QObject::connect(b, &QPushButton::clicked, &f, [&f, wording] { developerClick(f, wording); });
    return b;
}

}  // namespace hd::ui
