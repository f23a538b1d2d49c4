#include "ui/dialogs/zdtool.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/accounts.h"
#include "core/data_errors.h"
#include "core/fatal.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "platform/db/server.h"
#include "platform/text/cp950.h"
#include "platform/text/qtext.h"
#include "platform/text/setting_text.h"
#include "ui/controls/controls.h"
#include "ui/controls/dialog_kit.h"
#include "ui/dialogs/console_login.h"
#include "ui/maintenance/dbmaint.h"

namespace hd::ui {

namespace {

constexpr int kRows = 20, kColumns = 70;
constexpr int kPrompt = 12;  // the first row of an entry's prompts
constexpr const char* kDefaultDatabase = "hourdesk";

int places(const QString& s) {
    return cp950::width(s.toStdString());
}
void say(const char* zh, const char* en) {
    core::msgbox(tr2(zh, en).toStdString());
}
// A value as the console shows it: padded to 40 characters. A longer one is shown whole, so that
// confirming it does not cut it.
QString shown40(const std::string& v) {
    const QString s = q(v);
    return s.size() < 40 ? s.leftJustified(40, ' ') : s;
}

struct MenuEntry {
    const char* key;
    const char* zh;
    const char* en;
};
// Three columns of six, as the menu shows them.
const MenuEntry kMenu[] = {
    {"1", "[1].設定參數", "[1].set param"},    {"2", "[2].設定參數2", "[2].set param2"},
    {"3", "[3].設定參數3", "[3].set param3"},  {"4", "[4].設定參數4", "[4].set param4"},
    {"5", "[5].設定參數5", "[5].set param5"},  {"6", "[6].設定參數6", "[6].set param6"},
    {"7", "[7].設定參數7", "[7].set param7"},  {"8", "[8].設定參數8", "[8].set param8"},
    {"9", "[9].設定參數9", "[9].set param9"},  {"A", "[A].設定參數0", "[A].set param0"},
    {"B", "[B].設定變數", "[B].set var"},      {"C", "[C].執行指令", "[C].run command"},
    {"D", "[D].管理端設定", "[D].Manage set"}, {"E", "[E].工作站端設定", "[E].clinet set"},
    {"G", "[G].暫存路徑", "[G].temp path"},    {"J", "[J ].Sql通道測試", "[J].Sql conn test"},
    {"K", "[K].選擇頁數", "[K].Select page"},  {"0", "[0 ].結束作業", "[0].quit"},
};

QFont consoleFont() {
    QFont f;
    // The fixed-pitch CJK face: one column for a letter, two for a Chinese character.
    f.setFamilies({"Noto Sans Mono CJK TC", QString::fromUtf8("新細明體"), "monospace"});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(12);
    return f;
}

}  // namespace

// ---------------------------------------------------------------- ConsoleScreen

ConsoleScreen::ConsoleScreen(int rows, int columns, QWidget* parent)
    : QWidget(parent), rows_(rows), columns_(columns) {
    setObjectName("screen");
    setFont(consoleFont());
    const QFontMetrics fm(font());
    cw_ = std::max(1, fm.horizontalAdvance(QLatin1Char('M')));
    QLineEdit probe(this);
    probe.setStyleSheet("QLineEdit{border:0;padding:0;margin:0;}");
    rh_ = std::max(fm.height(), probe.sizeHint().height()) + 2;
    setFixedSize(columns_ * cw_, rows_ * rh_);
    setAutoFillBackground(true);
    setStyleSheet(
        "QLabel{color:#101010;background:transparent;}"
        "QLineEdit{color:white;background:#1d3f78;border:0;padding:0;margin:0;"
        "selection-background-color:#f0c419;selection-color:black;}");
}

void ConsoleScreen::clear() {
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        w->hide();
        w->setObjectName(QString());
        w->deleteLater();
    }
}

QLabel* ConsoleScreen::say(int row, int column, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setFont(font());
    l->setGeometry((column - 1) * cw_, (row - 1) * rh_, std::max(1, places(text)) * cw_ + 2, rh_);
    l->show();
    return l;
}

QLineEdit* ConsoleScreen::get(int row, int column, int width, const QString& value, int maxLength,
                              const QString& name) {
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    e->setFont(font());
    e->setMaxLength(maxLength);
    e->setText(value);
    e->setCursorPosition(0);
    e->setGeometry((column - 1) * cw_, (row - 1) * rh_ + 1, width * cw_ + 4, rh_ - 2);
    e->show();
    return e;
}

QStringList ConsoleScreen::lines() const {
    QStringList out(rows_, QString());
    QList<QWidget*> items = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    std::sort(items.begin(), items.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (QWidget* w : items) {
        if (!w->isVisible() && !w->isVisibleTo(this)) continue;
        const int row = w->y() / rh_;
        if (row < 0 || row >= rows_) continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            text = "[" + e->displayText() + "]";
        out[row] += (out[row].isEmpty() ? "" : " ") + text;
    }
    return out;
}

// ---------------------------------------------------------------- Zdtool

Zdtool::Zdtool(QWidget* parent) : QDialog(parent) {
    setObjectName("zdtool");
    setWindowTitle(tr2("參數設定管理系統", "Parameter settings management system"));
    setModal(true);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    screen_ = new ConsoleScreen(kRows, kColumns, this);
    lay->addWidget(screen_);
    setStyleSheet("QDialog#zdtool{background:#f4f3ea;}");
    setFixedSize(sizeHint());
}

Zdtool::~Zdtool() {
    session_.reset();
    own_.reset();
}

bool Zdtool::run() {
    if (!signInBackOffice(parentWidget())) return false;
    start();
    exec();
    return true;
}

void Zdtool::start() {
    ended_ = false;
    menu();
}

QLineEdit* Zdtool::ask(int row, int column, int width, const QString& name, const QString& value,
                       int maxLength, Then then) {
    QLineEdit* e = screen_->get(row, column, width, value, maxLength, name);
    refuseUnencodable(e);
    listen(e);
    then_ = std::move(then);
    wait(e);
    return e;
}

void Zdtool::listen(QLineEdit* e) {
    connect(e, &QLineEdit::returnPressed, this, [this, f = QPointer<QLineEdit>(e)] {
        if (!f || f != current_) return;
        Then t = then_;  // the step may ask the next thing, replacing then_
        t(f->text());
    });
}

void Zdtool::wait(QLineEdit* e) {
    if (current_ && current_ != e) current_->setReadOnly(true);  // what was answered stays as it was
    current_ = e;
    e->setFocus();
    e->selectAll();
}

void Zdtool::menu() {
    screen_->clear();
    int i = 0;
    for (const MenuEntry& m : kMenu) {
        const int col = i / 6, row = 3 + i % 6;
        screen_->say(row, 4 + col * 22, tr2(m.zh, m.en));
        ++i;
    }
    const QString prompt = tr2("功能選擇<0->K>:", "function select<0->K>:");
    screen_->say(10, 4, prompt);
    const QDateTime now = QDateTime::currentDateTime();
    screen_->say(kRows, 2,
                 tr2("系統日期:", "System date:") + now.toString("yyyyMMdd") + tr2("   時間:", "   time:") +
                     now.toString("HH:mm:ss"));
    ask(10, 4 + places(prompt), 1, "choice", "0", 1,
        [this](const QString& t) { choose(t.trimmed().toUpper()); });
}

void Zdtool::choose(const QString& key) {
    if (key == "0") return end();
    if (key.size() == 1 && ((key >= "1" && key <= "9") || key == "A"))
        return setFlagChar(key == "1" ? QString() : key == "A" ? QString("0") : key);
    if (key == "B") return setNamedValue();
    if (key == "C") return runCommands({});
    if (key == "G") return setTempPath();
    if (key == "J") return connectionTest();
    if (key == "K") return pageRangeOn();
    menu();  // D, E and anything that is no entry: nothing
}

bool Zdtool::save(const core::SettingsChange& change,
                  const std::function<void(core::SettingsValues&)>& edit) {
    core::Globals& g = core::globals();
    // The one change over the file as it is now; memory takes it only once it is written.
    core::SettingsValues edited = g;
    edit(edited);
    std::string err;
    if (core::SettingsFile::update(g.settingsPath(), g, edited, change, &err)) return true;
    core::msgbox(tr2("W設定檔無法寫入:", "WThe settings file cannot be written: ").toStdString() + err);
    return false;
}

void Zdtool::end() {
    ended_ = true;
    current_ = nullptr;
    then_ = nullptr;
    screen_->clear();
    accept();
}

void Zdtool::setFlagChar(const QString& suffix) {
    const QString prompt = tr2("輸入參數<1-400>:", "Input parameters<1-400>:");
    screen_->say(kPrompt, 4, prompt);
    QLineEdit* pos =
        ask(kPrompt, 4 + places(prompt), 3, "position", "1", 3, [this, suffix](const QString& t) {
            const int n = t.trimmed().toInt();
            if (n < 1 || n > 400) {
                say("S參數位置須在 1 至 400 之間", "SThe position must be from 1 to 400");
                current_->selectAll();
                return;
            }
            core::Globals& g = core::globals();
            const std::string sfx = suffix.toStdString();
            const QString caption = tr2("改為:", "Replaced:");
            screen_->say(kPrompt + 1, 4, caption);
            ask(kPrompt + 1, 4 + places(caption), 1, "char", q(settingChars(g.getNmark(sfx, n, 1))), 1,
                [this, sfx, n](const QString& c) {
                    // A cleared field writes a blank; one place only, as every flag is.
                    const QString ch = c.isEmpty() ? QString(" ") : c;
                    if (places(ch) != 1) {
                        say("S請輸入一個半形字元", "SType one single-width character");
                        current_->selectAll();
                        return;
                    }
                    const bool saved = save({{{sfx, n, n}}, {}, {}}, [&](core::SettingsValues& v) {
                        v.flags.setNmark(sfx, n, 1, ch.toStdString());
                    });
                    if (saved) core::msgbox("S參數設定完成");  // Chinese in either language
                    menu();
                });
        });
    pos->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,3}"), pos));
}

void Zdtool::setNamedValue() {
    const QString prompt = tr2("輸入變數名稱:", "Enter variable name:");
    screen_->say(kPrompt, 4, prompt);
    ask(kPrompt, 4 + places(prompt), 30, "name", {}, 30, [this](const QString& typed) {
        const QString name = typed.trimmed();
        if (name.isEmpty()) return end();  // as '0' does
        bool secret = false;
        std::string* value = core::settingsText(core::globals(), name.toStdString(), &secret);
        if (!value) {
            core::msgbox((tr2("S變數", "SThe name ") + name +
                          tr2("不是設定檔的文字值,無法設定", " is no text value of the settings file"))
                             .toStdString());
            return menu();
        }
        const QString caption = name + tr2("改為:", "Replaced:");
        screen_->say(kPrompt + 1, 4, caption);
        // A secret is typed masked and never shown; left empty it stays as it is.
        QLineEdit* e =
            ask(kPrompt + 1, 4 + places(caption), 30, "value", secret ? QString() : shown40(*value),
                secret ? 250 : std::max<int>(40, q(*value).size()), [this, name, secret](const QString& t) {
                    QString typed = t.trimmed();
                    if (secret && typed.isEmpty()) {
                        say("S變數未變更", "SThe variable was not changed");
                        return menu();
                    }
                    std::string text = typed.toStdString();
                    core::wipe(typed);
                    if (secret) current_->clear();
                    const std::string n = name.toStdString();
                    const bool saved = save({{}, {}, {n}}, [&](core::SettingsValues& v) {
                        if (std::string* target = core::settingsText(v, n)) target->swap(text);
                    });
                    core::wipe(text);
                    if (saved) say("S變數設定完成", "SCompletion variable set");
                    menu();
                });
        if (secret) e->setEchoMode(QLineEdit::Password);
    });
}

db::DataSession* Zdtool::commandSession() {
    if (session_) return session_.get();
    core::Globals& g = core::globals();
    db::Database* data = g.data.get();
    std::string location;
    if (!data) {
        try {
            if (core::folderHasData() && core::dataCatalogue()) {
                location = core::folderDataLocation();
                own_ = db::Database::open(location, *core::dataCatalogue());
                data = own_.get();
            }
        } catch (const std::exception& e) {
            core::msgbox(core::cannotOpenData(
                location.empty() ? (g.dataDir() / "hourdesk.db").string() : location, e));
            return nullptr;
        }
    }
    if (!data) {
        say("W資料檔不存在,指令無法執行", "WThere is no data file: the command cannot run");
        return nullptr;
    }
    session_ = std::make_unique<db::DataSession>(*data);
    return session_.get();
}

void Zdtool::runCommands(const QString& last) {
    const QString prompt = tr2("指令:", "Command:");
    screen_->say(kPrompt, 2, prompt);
    ask(kPrompt, 2 + places(prompt), kColumns - 4 - places(prompt), "command", last, 250,
        [this](const QString& t) {
            const QString line = t.trimmed();
            if (line.isEmpty()) return menu();
            if (db::DataSession* s = commandSession()) {
                const script::ScriptResult r = runOperatorCommand(s->db(), *s, line);
                if (!r.ok)
                    core::msgbox(
                        (tr2("W指令執行錯誤:", "WThe command failed: ") + r.describe()).toStdString());
            }
            runCommands(t);  // the prompt again, with the last line in it
        });
}

void Zdtool::setTempPath() {
    const QString prompt = tr2("暫存檔案路徑改為:", "Temp file path to:");
    screen_->say(kPrompt, 4, prompt);
    const std::string& now = core::globals()._xtemppath;
    ask(kPrompt, 4 + places(prompt), 30, "temppath", shown40(now), std::max<int>(40, q(now).size()),
        [this](const QString& t) {
            const std::string path = t.trimmed().toStdString();
            if (save({{}, {&core::SettingsValues::_xtemppath}, {}},
                     [&](core::SettingsValues& v) { v._xtemppath = path; }))
                say("S暫存檔路徑設定完成", "STemp file path set complete");
            menu();
        });
}

namespace {

// The link checked as the stations of this folder check theirs: hdserver.conf's sslmode and
// sslrootcert (a certificate named without a folder lies beside it). Without them a server on the
// network has no certificate to be known by, and the test refuses it before the password leaves.
void checkedAsTheStations(db::ServerLogin& login) {
    try {
        const std::optional<std::string> setting = db::folderServer(core::globals().workDir);
        if (!setting) return;
        for (const auto& [k, v] : db::serverValues(*setting)) {
            if (k == "sslmode") login.sslmode = v;
            if (k == "sslrootcert") login.sslrootcert = v;
        }
    } catch (const std::exception& e) {
        core::logError("connection test", std::string("hdserver.conf not taken: ") + e.what());
    }
}

}  // namespace

void Zdtool::connectionTest() {
    // Four fields of 40 characters, 15 shown; the captions are English in either language.
    struct Field {
        const char* caption;
        const char* name;
        int row, column;
    };
    const Field fields[] = {{"Server:", "server", kPrompt, 4},
                            {"Dbc:", "dbc", kPrompt, 30},
                            {"Uid:", "uid", kPrompt + 1, 4},
                            {"Pwd:", "pwd", kPrompt + 1, 30}};
    QList<QLineEdit*> edits;
    for (const Field& f : fields) {
        screen_->say(f.row, f.column, f.caption);
        QLineEdit* e = screen_->get(f.row, f.column + places(f.caption), 15,
                                    QString(f.name) == "dbc" ? kDefaultDatabase : "", 40, f.name);
        refuseUnencodable(e);
        edits << e;
    }
    edits[3]->setEchoMode(QLineEdit::Password);
    for (QLineEdit* e : edits) listen(e);
    // Enter goes from field to field; on the last one the test runs.
    then_ = [this, edits](const QString&) {
        const int n = static_cast<int>(edits.indexOf(current_.data()));
        if (n >= 0 && n + 1 < edits.size()) return wait(edits[n + 1]);
        QString pwd = edits[3]->text();
        edits[3]->clear();
        db::ServerLogin login{edits[0]->text().trimmed().toStdString(),
                              edits[1]->text().trimmed().toStdString(),
                              edits[2]->text().trimmed().toStdString(), pwd.trimmed().toStdString(), "", ""};
        core::wipe(pwd);
        checkedAsTheStations(login);
        if (login.server.empty()) {
            core::wipe(login.password);
            return end();  // as '0' does
        }
        core::msgbox(
            tr2("C連結登入SQL SERVER 中...........", "CConnect SQL SERVER............").toStdString());
        const std::string server = login.server;
        const std::string why = db::testServerConnection(login);
        if (why.empty()) {
            say("S通道測試成功", "SConnection test is successful");
        } else {
            // The cause in words; the client library's own go to the error log.
            core::logError("connection test", server + ": " + why);
            core::msgbox(
                tr2("S通道無法建立,測試失敗", "Sconnection can not be established,Test fails").toStdString() +
                "\n" + core::serverTroubleText(server, why));
        }
        menu();
    };
    wait(edits[0]);
}

void Zdtool::pageRangeOn() {
    if (save({{{"", 78, 78}}, {}, {}}, [](core::SettingsValues& v) { v.flags.setNmark("", 78, 1, "1"); }))
        say("S頁數選擇設定完成", "SPages to select settings to complete");
    menu();
}

bool runZdtool() {
    Zdtool w;
    return w.run();
}

}  // namespace hd::ui
