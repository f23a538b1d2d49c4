#include "schema/autondx.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QStyle>
#include <QVBoxLayout>
#include <variant>

#include "core/globals.h"
#include "core/msgbox.h"
#include "core/startup.h"
#include "core/structure.h"
#include "platform/db/transaction.h"
#include "platform/text/qtext.h"
#include "schema/schema.h"
#include "schema/windows.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/console_login.h"
#include "ui/dialogs/zdkeyboard.h"
#include "ui/forms/show_outcome.h"
#include "ui/forms/window_table.h"
#include "ui/maintenance/dbmaint.h"
#include "ui/maintenance/gendbc.h"
#include "ui/style.h"

namespace hd::schema {

namespace {

enum class Source { Bak, Smp, New, Folder };

}  // namespace

const std::vector<ui::DbTables>& autondxTables() {
    static const std::vector<ui::DbTables> list = {
        {"LQ",
         {"ADDR",    "ADPOINT", "BORROW", "CGOODS", "CHKRECP", "UJITEM",     "UJMOP",  "UJPITEM", "CTM",
          "CTMSIN",  "DGOODS",  "GOODS",  "INP",    "IPITEM",  "ISEQNO",     "MACH",   "OPITEM",  "OPITEMT",
          "OSEQNO",  "OUTP",    "PHMST",  "PHRASE", "POSGSET", "POSSCH",     "PREOUT", "RECPSEQ", "RPHEAD",
          "RPHITEM", "SALES",   "SEQNO",  "STOCK",  "SUP",     "RNCLASSLOG", "SREST",  "SALEMOVE",
          "PREMOVE"}},
        {"YF", {"COMPANY"}},
        {"HK",
         {"GOODSQVIEW", "MINDATA", "HKSEQNO", "HKTIME", "RSALC", "TICKET", "USERMARK", "WORDSET", "WORDSET8",
          "LOVECODE", "HKTIME1", "RSALC1", "holiday", "holitem", "hktable", "hkitem", "msearchlog",
          "WITHDRAWN"}},
        {"OI", {"CASH", "CASHI", "COSTI", "COSTI3"}},
    };
    return list;
}

namespace {

Source sourceOf(const QString& b) {
    return b.toUpper() == "BAK\\"   ? Source::Bak
           : b.toUpper() == "SMP\\" ? Source::Smp
           : b == "NEW"             ? Source::New
                                    : Source::Folder;
}

core::Outcome stop(const QString& why) {
    return core::Outcome::warning(why.toStdString());
}

core::Outcome note(const char* text) {
    return core::Outcome::of(core::Outcome::Kind::TextNote, text);
}

// A restore source is a data file there; a folder without one, mistyped or not, changes nothing.
// The source (empty for BAK\ and NEW), or the refusal.
std::variant<QString, core::Outcome> checkedSource(db::Database& data, Source kind, const QString& b) {
    if (kind != Source::Smp && kind != Source::Folder) return QString();
    const QString source = ui::restoreSource(data, kind == Source::Smp ? "SMP\\" : b);
    if (source.isEmpty())
        return stop(QString::fromUtf8("回存來源不存在:") + b + ui::dataFileName(data) + QString::fromUtf8(",結構未更新"));
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(q(data.path())).canonicalFilePath())
        return stop(QString::fromUtf8("回存來源即為目前的資料檔:") + source + QString::fromUtf8(",結構未更新"));
    if (!ui::isDataFile(source))
        return stop(QString::fromUtf8("回存來源不是本系統的資料檔:") + source + QString::fromUtf8(",結構未更新"));
    return source;
}

// Emptying what holds rows is asked first, with what will go.
std::optional<ui::MaintResult> askEmptying(const ui::DbMaintJob& job, const QStringList& all, Source kind,
                                           const QString& source) {
    db::Database& data = *job.data;
    db::DataSession& s = *job.session;
    long long rows = 0, accounts = 0;
    QStringList lacking;  // tables with rows here that the source does not have
    std::unique_ptr<db::Engine> src;
    try {
        if (!source.isEmpty()) src = db::openSqlite(source.toStdString());
        for (const QString& t : all) {
            const db::TableDef* def = data.tableDef(t.trimmed().toStdString());
            if (!def || !data.hasTable(def->name)) continue;
            const long long n = ui::liveRows(s, def->name);
            rows += n;
            if (def->name == "USERMARK") accounts = n;
            if (n > 0 && src && !src->hasTable(def->name)) lacking << q(def->name);
        }
    } catch (const std::exception& e) {
        job.tell(core::Outcome::warning(e.what()));
        return ui::MaintResult::Failed;
    }
    if (rows == 0) return std::nullopt;
    QString ask =
        kind == Source::New
            ? QString::fromUtf8(
                  "NEW 將重建全部資料庫為空白:目前 %1 筆資料將被刪除(更新前先備份於 bak),確定繼續?")
                  .arg(rows)
            : QString::fromUtf8(
                  "結構更新將以 %1 的資料取代目前資料:目前 %2 筆資料將被刪除(更新前先備份於 bak)")
                      .arg(source)
                      .arg(rows) +
                  (lacking.isEmpty() ? QString()
                                     : QString::fromUtf8("\n來源沒有的資料表將為空白:") + lacking.join(",")) +
                  QString::fromUtf8(",確定繼續?");
    if (accounts > 0) ask += QString::fromUtf8("\n其中含登入帳號 %1 筆。").arg(accounts);
    if (job.tell(core::Outcome::noFirst(ask.toStdString())) != core::kYes) return ui::MaintResult::Cancelled;
    return std::nullopt;
}

// The copies before anything changes: bak (the old one stays until the new one is whole) and a
// dated folder of it. A copy that fails is said and stops the update.
std::optional<std::filesystem::path> backUpFirst(const ui::DbMaintJob& job) {
    db::Database& data = *job.data;
    job.tell(note("資料備份中(1)......,請稍後!"));
    try {
        core::copyDataFileInto(data, core::globals().workDir / "bak");
        job.tell(note("資料備份中(2)......,請稍後!"));
        return core::copyDataFile(&data);
    } catch (const std::exception& e) {
        job.tell(stop(QString::fromUtf8("備份失敗,結構未更新:") + e.what()));
        return std::nullopt;
    }
}

// In place: what rebuilding empty and appending back from the fresh copy amounts to. `at` names
// the table at work.
void rebuildInPlace(const ui::DbMaintJob& job, const QStringList& all, QString& at,
                    std::vector<db::RestoreResult>& results) {
    db::Database& data = *job.data;
    const int total = static_cast<int>(all.size());
    int n = 0;
    at = "-";
    data.createMissing();
    for (const std::string& t : data.tablesToUpdate()) {
        at = q(t);
        results.push_back(data.rebuildTable(t));
    }
    for (const QString& t : all) {
        at = t.trimmed();
        data.pack(at.toStdString());
        if (job.progress) job.progress(++n, total);
    }
}

// Every database made anew, then filled from the source (NEW leaves them empty).
void rebuildFrom(const ui::DbMaintJob& job, const QStringList& all, Source kind, const QString& source,
                 QString& at, std::vector<db::RestoreResult>& results) {
    db::Database& data = *job.data;
    const int total = static_cast<int>(all.size());
    int n = 0;
    for (db::Dbc d : {db::Dbc::YF, db::Dbc::LQ, db::Dbc::HK, db::Dbc::OI}) {
        at = q(std::string(db::dbcName(d)));
        data.createDatabase(d);
    }
    for (const QString& t : all) {
        at = t.trimmed();
        if (kind != Source::New) {
            db::RestoreResult r = data.appendFrom(source.toStdString(), at.toStdString());
            if (!r.aside.empty() || !r.tooWide.empty()) results.push_back(std::move(r));
        }
        if (job.progress) job.progress(++n, total);
    }
}

// One transaction: a failure anywhere leaves the whole file as it was.
std::optional<ui::MaintResult> rebuildAll(const ui::DbMaintJob& job, const QStringList& all, Source kind,
                                          const QString& source, const std::filesystem::path& dated,
                                          std::vector<db::RestoreResult>& results) {
    db::WriteTransaction tx(*job.data);
    if (!tx.begin()) {
        job.tell(core::Outcome::warning("資料檔被鎖定,結構未更新"));
        return ui::MaintResult::InUse;
    }
    QString at;
    try {
        if (kind == Source::Bak)
            rebuildInPlace(job, all, at, results);
        else
            rebuildFrom(job, all, kind, source, at, results);
        tx.commit();
    } catch (const std::exception& e) {
        tx.rollback();  // before the box: no lock is held while it waits
        job.tell(stop(QString::fromUtf8("資料表 ") + at + QString::fromUtf8(" 結構更新失敗,資料未變更:") +
                      e.what() + QString::fromUtf8("\n更新前的備份:") + q(dated.string())));
        return ui::MaintResult::Failed;
    }
    return std::nullopt;
}

}  // namespace

ui::MaintResult autondxUpdate(const ui::DbMaintJob& job) {
    using ui::MaintResult;
    const ui::ChineseTexts texts(true);  // the console's messages, in either language setting
    db::Database& data = *job.data;
    db::DataSession& s = *job.session;
    const std::vector<ui::DbTables> dbs = job.databases.empty() ? autondxTables() : job.databases;
    QStringList all;
    for (const ui::DbTables& d : dbs) all << d.tables;
    if (ui::refuseTablesInUse(s, all)) return MaintResult::Refused;

    const QString b = job.box.trimmed();
    const Source kind = sourceOf(b);
    // Emptying the databases or filling them from another file is a back-office matter (as ZAP is),
    // asked before anything else; the update from "BAK\" keeps every row.
    if (kind != Source::Bak && !ui::backOfficeUser(job.signIn)) return MaintResult::Refused;
    const auto checked = checkedSource(data, kind, b);
    if (const auto* refused = std::get_if<core::Outcome>(&checked)) {
        job.tell(*refused);
        return MaintResult::Refused;
    }
    const QString& source = std::get<QString>(checked);
    job.tell(note("資料庫離線檢查中,請稍後!"));
    const ui::WholeFile file(data, dbs);
    if (!file) return MaintResult::InUse;
    if (kind != Source::Bak)
        if (const auto stopped = askEmptying(job, all, kind, source)) return *stopped;
    const std::optional<std::filesystem::path> dated = backUpFirst(job);
    if (!dated) return MaintResult::Failed;
    job.tell(note("資料回覆中請稍後!"));
    std::vector<db::RestoreResult> results;
    if (const auto stopped = rebuildAll(job, all, kind, source, *dated, results)) return *stopped;
    const bool indexed = ui::reindexCommitted(data);
    core::reportRestore(results, job.tell);
    if (indexed) job.tell(core::Outcome::info("資料結構更新完成"));
    return MaintResult::Done;
}

// ---------------------------------------------------------------- the window

Autondx::Autondx(QWidget* parent) : ui::StdForms("autondx", parent) {
    pcondflag = 3;
    pxytype = 5;
    setWindowTitle(QString::fromUtf8("系統資料索引管理系統"));
    setWindowFlag(Qt::FramelessWindowHint);  // no title bar: the caption is on the window
    Form1()->setObjectName("Form1");
    auto* lay = new QVBoxLayout(Form1());
    lay->setContentsMargins(18, 14, 18, 14);
    auto* title = ui::touchLabel(Form1(), "Label1", QString::fromUtf8("系統資料索引管理系統"), 30);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(ui::headingStyle(0));
    lay->addWidget(title);

    panel_ = new ui::Gendbc(Form1());
    panel_->ptablecount = total();
    panel_->pTablelist = [](ui::Gendbc& g) {
        // The publics of the panel, for the commands: every listed table.
        g.cDbcname.clear();
        g.cTables.clear();
        for (const ui::DbTables& d : autondxTables()) g.cTables << d.tables;
    };
    panel_->maintainButton = [this](ui::Gendbc&) { maintainClick(); };
    panel_->updateButton = [this](ui::Gendbc&) { updateClick(); };
    // The console's pictures press the panel's buttons; the panel's own and its warning give way.
    for (QWidget* w : {static_cast<QWidget*>(panel_->Scmdbtn1), static_cast<QWidget*>(panel_->Scmdbtn3),
                       static_cast<QWidget*>(panel_->Scmdbtn4), static_cast<QWidget*>(panel_->Shape1)})
        w->hide();
    lay->addWidget(panel_);

    auto* row = new QHBoxLayout;
    struct Picture {
        const char* name;
        const char* zh;
        const char* english;
        QStyle::StandardPixmap icon;
        QPushButton** slot;
        QPushButton* presses;
    };
    const Picture pictures[] = {
        {"Command1", "執行維護", "Maintain", QStyle::SP_BrowserReload, &maintain_, panel_->Scmdbtn1},
        {"Command2", "結構更新", "Data update", QStyle::SP_DriveHDIcon, &update_, panel_->Scmdbtn3},
        {"Command3", "離     開", "Quit", QStyle::SP_DialogCloseButton, &quit_, panel_->Scmdbtn4},
    };
    row->addStretch(1);
    for (const Picture& p : pictures) {
        QPushButton* b = ui::touchButton(
            Form1(), p.name, core::globals().english() ? p.english : QString::fromUtf8(p.zh), 200, 90);
        b->setIcon(style()->standardIcon(p.icon));
        b->setIconSize(QSize(40, 40));
        connect(b, &QPushButton::clicked, p.presses, &QPushButton::click);
        *p.slot = b;
        row->addWidget(b);
    }
    // The system's own touch keyboard, when the station has one.
    const auto& kb = ui::ZdKeyboard::systemKeyboard();
    if (!kb.program.isEmpty()) {
        QPushButton* k = ui::touchButton(Form1(), "Image3", QString::fromUtf8("鍵盤"), 110, 90);
        k->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
        connect(k, &QPushButton::clicked, this, [] {
            const auto& c = ui::ZdKeyboard::systemKeyboard();
            if (!QProcess::startDetached(c.program, c.arguments)) core::msgbox("S無法啟動系統鍵盤!");
        });
        row->addWidget(k);
    }
    row->addStretch(1);
    lay->addSpacing(12);
    lay->addLayout(row);
    lay->addStretch(1);
    Form1()->setStyleSheet("QWidget#Form1{background:#eef4f8;border:2px solid #123a5a;}");
    panel_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    resize(900, std::max(300, sizeHint().height()));
}

int Autondx::total() {
    int n = 0;
    for (const ui::DbTables& d : autondxTables()) n += static_cast<int>(d.tables.size());
    return n;
}

ui::DbMaintJob Autondx::job() {
    if (panel_->pTablelist) panel_->pTablelist(*panel_);
    ui::DbMaintJob j;
    j.data = &session().db();
    j.session = &session();
    j.box = panel_->Getkey1->text().trimmed();
    j.progress = [this](int n, int all) { panel_->showProgress(n, all); };
    j.databases = autondxTables();
    j.signIn = signIn;
    j.chineseTexts = true;
    j.tell = &ui::showOutcome;
    return j;
}

void Autondx::maintainClick() {
    ui::DbMaintJob j = job();
    panel_->showProgress(0, total());
    const ui::MaintResult r = ui::dbMaintain(j);
    if (r == ui::MaintResult::Command) {
        refreshForm();
        panel_->Getkey1->text1->setFocus();
        return;
    }
    if (r != ui::MaintResult::Done) return;
    panel_->showProgress(total(), total());
    core::requestMainLoopEnd();
    done(QDialog::Accepted);
}

void Autondx::updateClick() {
    ui::DbMaintJob j = job();
    panel_->showProgress(0, total());
    const ui::MaintResult r = autondxUpdate(j);
    if (r == ui::MaintResult::InUse) return done(QDialog::Rejected);  // the console closes, nothing done
    if (r != ui::MaintResult::Done) return;
    updated_ = true;
    panel_->showProgress(total(), total());
    if (j.box != "NEW") core::requestMainLoopEnd();
    done(QDialog::Accepted);
}

bool runAutondxAtStartup() {
    // Nobody is signed in before the login window; a sign-in made for the console ends with it.
    const ui::SignedInValues before;
    Autondx w;
    w.signIn = [&w] { return ui::signInBackOffice(&w); };
    w.run();
    before.restore();
    return w.updated();
}

void registerWindows() {
    ui::registerWindow("autondx", QString::fromUtf8("資料庫維護"), [](QWidget* parent, const QVariantList&) {
        Autondx w(parent);
        w.signIn = [&w] { return ui::signInBackOffice(&w); };
        w.run();
        return QVariant();
    });
}

}  // namespace hd::schema
