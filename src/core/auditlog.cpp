#include "core/auditlog.h"

#include <QSysInfo>
#include <QTime>
#include <cctype>
#include <cstdlib>
#include <unistd.h>

#include "core/globals.h"
#include "core/msgbox.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {
const char* kTable = "SYSZDLOG";

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string osUser() {
    if (const char* u = std::getenv("USER"); u && *u) return u;
    if (const char* u = getlogin()) return u;
    return {};
}
}  // namespace

bool auditTableExists() {
    Globals& g = globals();
    return g.free && g.free->hasTable(kTable);
}

void Crtzdlog() {
    Globals& g = globals();
    if (!g.free || auditTableExists()) return;
    g.free->createFreeTable(kTable);
}

std::string auditCommand(const std::string& word, bool english) {
    static const struct {
        const char *word, *zh, *en;
    } words[] = {{"NEWBTN", "新增", "New"},      {"SEABTN", "查詢", "Inquiry"}, {"EDITBTN", "修改", "Modify"},
                 {"DELBTN", "刪除", "Delete"},   {"SAVEBTN", "存檔", "Save"},   {"ABORTBTN", "放棄", "Abort"},
                 {"PRNBTN", "列印", "Print"},    {"SHOWBTN", "調整", "Adjustment"}};
    std::string w = upper(std::string(cp950::trim(word)));
    for (const auto& e : words)
        if (w == e.word) return english ? e.en : e.zh;
    return word;
}

void insertlog(const std::string& caption, const std::string& document, const std::string& command,
               const std::string& mark, const std::string& note, const std::string&, const std::string&,
               const std::string& remark) {
    Globals& g = globals();
    if (g.getmark(104, 1) == "0" || !g.free || !g.freeSession) return;
    if (!auditTableExists()) Crtzdlog();
    std::string host = cp950::trim(QSysInfo::machineHostName().toStdString()).data();
    std::string user(cp950::trim(osUser()));
    std::string trans = g._xtoday.dtos() + "/" + note + std::string(cp950::trim(g._xsysrunid));
    db::DataSession& s = *g.freeSession;
    std::string before = s.selected();
    const std::string alias = "_zdlog_append";
    db::Cursor& c = s.use(kTable, alias);
    c.appendBlank();
    c.replace("datadate", db::Value(Date::today()));
    c.replace("sysname", db::Value(caption));
    c.replace("tradeno", db::Value(document));
    c.replace("starttime", db::Value(QTime::currentTime().toString("HH:mm:ss").toStdString()));
    c.replace("cmdname", db::Value(auditCommand(command, g.english())));
    c.replace("hostid", db::Value(host));
    c.replace("osuser", db::Value(user));
    c.replace("dbuser", db::Value(g._xnowuser));
    c.replace("okmark", db::Value(mark));
    c.replace("rem", db::Value(remark));
    c.replace("transnote", db::Value(trans));
    s.close(alias);
    if (!before.empty() && s.used(before)) s.select(before);
}

std::filesystem::path archiveAuditLog() {
    Globals& g = globals();
    if (!g.free || !g.freeSession) return {};
    if (!auditTableExists()) Crtzdlog();
    long long rows = 0;
    g.free->query("SELECT COUNT(*) FROM \"SYSZDLOG\"", {}, [&](const db::RowReader& r) {
        rows = r.int64(0);
        return false;
    });
    if (rows <= 10000) return {};
    msgbox("C封存異動記錄檔中,請稍後.........");
    db::DataSession& s = *g.freeSession;
    const std::string alias = "_zdlog_archive";
    for (;;) {
        try {
            s.useExclusive(kTable, alias);
            break;
        } catch (const db::DbError& e) {
            if (e.kind != db::DbError::Kind::Busy) throw;
            if (msgbox("Y異動記錄檔使用中無法封存,下次封存(是)或要等待(否)") == kYes) return {};
        }
    }
    std::filesystem::path upd = g.workDir / "upd";
    std::error_code ec;
    std::filesystem::create_directories(upd, ec);
    std::string stem = "zdlog" + g._xtoday.dtos() + "_" + QTime::currentTime().toString("HH").toStdString();
    std::filesystem::path file = upd / (stem + ".csv");
    for (int n = 2; std::filesystem::exists(file); ++n) file = upd / (stem + "_" + std::to_string(n) + ".csv");
    std::filesystem::path written;
    try {
        s.query("SELECT datadate, sysname, tradeno, starttime, cmdname, hostid, osuser, dbuser, okmark, transnote "
                "FROM SYSZDLOG WHERE \"_del\" = 0 ORDER BY \"_recno\"",
                {}, "_zdlog_rows");
        s.copyToCsv("_zdlog_rows", file.string(), false);
        s.close("_zdlog_rows");
        // The file is whole: only now may the rows go.
        g.free->execute("DELETE FROM \"SYSZDLOG\"");
        written = file;
    } catch (const std::exception& e) {
        s.close("_zdlog_rows");
        std::filesystem::remove(file, ec);
        msgbox(std::string("W異動記錄檔封存失敗,記錄保留:") + e.what());
    }
    s.close(alias);
    return written;
}

}  // namespace hd::core
