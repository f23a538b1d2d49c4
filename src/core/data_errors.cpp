/*
 * Turns an error into words for the user, in Chinese or English as globals().english() says. The
 * tests isDataError, isOutsideError, isServerUnreachable and reasonHelps rethrow the exception_ptr
 * and sort it by type and kind. errorReason sorts it the same way and takes its text from
 * tooLargeMessage, serverTroubleText, cannotWriteText or damageMet where one of them fits.
 * withReason joins these for a caller that reports its own failure, and finds the error only while
 * it is still being handled. Asking for a reason can have an effect: a Corrupt error stops writes
 * to the program's data on the way.
 */
#include "core/data_errors.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "core/datacheck.h"
#include "core/fatal.h"
#include "core/field_decimals.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "core/press.h"
#include "platform/db/engine.h"
#include "platform/db/server.h"
#include "platform/files/private_files.h"
#include "platform/libs/libs.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {

bool english() {
    return globals().english();
}

// Blanks inside a caption of Chinese characters only line it up; a Latin caption keeps its words.
std::string spoken(const std::string& caption) {
    std::string c(cp950::trim(caption));
    bool latin = false;
    // Bytes of 128 and above belong to Chinese characters and are passed over; unsigned char keeps
    // isalpha from getting a negative value. One Latin letter is enough to keep the blanks: "數
    // 量" becomes "數量", while "Unit price" stays as it is.
    for (unsigned char ch : c) latin = latin || (ch < 128 && std::isalpha(ch));
    if (!latin) c.erase(std::remove(c.begin(), c.end(), ' '), c.end());
    return c;
}

// The program's data that takes no writes: the data, else the station's own file when that is the
// one; the data's location when neither says so.
std::string readOnlyLocation() {
    Globals& g = globals();
    // readOnly() may itself throw. That database is then passed over, so that the other is still
    // asked and the user still gets a reason.
    for (db::Database* d : {g.data.get(), g.free.get()}) {
        try {
            if (d && d->readOnly()) return d->path();
        } catch (const std::exception&) {
        }
    }
    return g.data ? g.data->path() : g.free ? g.free->path() : std::string();
}

}  // namespace

// The limit is cut at the shown places, not rounded: N(13,3) holds 999,999,999.999, and rounding
// that to 0 places would name 1,000,000,000, which does not fit the field. A `shown` above the
// field's own decimals is held to them, and an integer field has no places whatever `shown` says.
std::string numberLimit(int width, int decimals, bool integer, int shown) {
    const int places = integer ? 0 : shown < 0 ? decimals : std::min(shown, decimals);
    const Decimal top = integer ? Decimal(static_cast<long long>(INT32_MAX))
                                : Decimal::largest(width, decimals).trunc(places);
    // The width leaves room for the thousands separators: 21 for a field of 13, and 19 for one of
    // 11 or less, where 2,147,483,647 needs 13. Blanks around the figure are trimmed off again.
    return std::string(cp950::trim(getcomma(top, std::max(width, 11) + 8, places)));
}

Outcome tooLargeMessage(const std::string& caption, int width, int decimals, bool integer, int shown) {
    std::string c = spoken(caption);
    // A caption of nothing but blanks is empty after spoken() as well, and gets the general word
    // so that the sentence keeps its subject.
    if (c.empty()) c = english() ? "The number" : "數值";
    const std::string limit = numberLimit(width, decimals, integer, shown);
    if (english())
        return Outcome::info(c + " is out of range: at most " + limit + ", please enter it again!");
    return Outcome::info(c + "超出範圍,最大 " + limit + ",請重新輸入!");
}

// Both names must match exactly, case included. Two fields can share a caption (OPITEM amount and
// gamount), so the caption alone does not tell which field is meant.
std::string fieldCaption(const std::string& table, const std::string& field) {
    // The stored totals that documents move, and the documents' own totals.
    static const struct {
        const char* table;
        const char* field;
        const char* caption;
    } kCaptions[] = {
        {"GOODS", "quantity", "貨品庫存數量"},
        {"DGOODS", "quantity", "倉庫庫存數量"},
        {"CGOODS", "quantity", "會員寄存數量"},
        {"CTM", "pointqty", "會員點數"},
        {"CTM", "prepay", "會員預付餘額"},
        {"OUTP", "amount", "銷貨小計"},
        {"OUTP", "tax", "稅額"},
        {"OUTP", "tamount", "總計金額"},
        {"OPITEM", "tradeqty", "數量"},
        {"OPITEM", "saleprice", "單價"},
        {"OPITEM", "amount", "金額"},
        {"OPITEM", "saleprice2", "原價"},
        {"OPITEM", "oaddpri", "加價"},
        {"OPITEM", "paddpri", "套餐加價"},
        {"OPITEM", "gamount", "金額"},
        {"INP", "amount", "進貨小計"},
        {"INP", "tax", "稅金"},
        {"INP", "tamount", "總計金額"},
        {"IPITEM", "tradeqty", "進貨數量"},
        {"IPITEM", "saleprice", "單價"},
        {"IPITEM", "taxamt", "稅額"},
    };
    for (const auto& c : kCaptions)
        if (table == c.table && field == c.field) return c.caption;
    return {};
}

Outcome tooLargeMessage(const db::FieldOverflow& e) {
    std::string caption = fieldCaption(e.table, e.field);
    const std::string where = (e.table.empty() ? "" : e.table + ".") + e.field;
    // The Latin letters of the stored name make spoken() keep the blank before the bracket:
    // GOODS.quantity is told as "貨品庫存數量 (GOODS.quantity)". A field without a caption is told by
    // its stored name alone.
    caption = caption.empty() ? where : caption + " (" + where + ")";
    return tooLargeMessage(caption, e.width, e.decimals, e.type == db::FieldType::I,
                           siteDecimals(e.field, e.width, e.decimals));
}

bool isDataError(std::exception_ptr e) {
    // rethrow_exception must not be given a null pointer (undefined behaviour), so "no error" is
    // answered first.
    if (!e) return false;
    try {
        std::rethrow_exception(e);
    } catch (const db::DbError&) {
        return true;
    } catch (const DecimalOverflow&) {
        return true;
    } catch (...) {
        return false;
    }
}

bool isOutsideError(std::exception_ptr e) {
    if (isDataError(e)) return true;
    // isDataError says false for a null pointer too, so null still has to be stopped here, ahead
    // of the rethrow.
    if (!e) return false;
    try {
        std::rethrow_exception(e);
    } catch (const libs::Unavailable&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::string dataServerName() {
    const Globals& g = globals();
    // The empty name doubles as the sign that the data is on a file: isServerUnreachable and
    // errorReason go by it to tell a server's trouble from a disk's.
    if (g.data && g.data->onServer()) return db::serverName(g.data->path());
    return {};
}

bool isServerUnreachable(std::exception_ptr e) {
    if (!e) return false;
    try {
        std::rethrow_exception(e);
    } catch (const db::DbError& x) {
        // The kind alone does not decide: Io is also what a data file gives when it cannot be read
        // or written.
        return x.kind == db::DbError::Kind::Io && !dataServerName().empty();
    } catch (...) {
        return false;
    }
}

std::string serverTroubleText(const std::string& server, const std::string& driverWords) {
    // Each cause in both languages, the server's name at "%1".
    static const struct {
        db::ServerTrouble trouble;
        const char *zh, *en;
    } kSaid[] = {
        {db::ServerTrouble::Unreachable,
         "無法連上資料庫伺服器 %1:伺服器沒有回應,請確認伺服器已開啟、網路正常",
         "The database server %1 cannot be reached: it does not answer. Check that it is on and the network "
         "works"},
        {db::ServerTrouble::Certificate,
         "資料庫伺服器 %1 的憑證不符,本站拒絕連線:請確認連到的是本店的伺服器,且 hdserver.crt 是它的憑證",
         "The database server %1 was refused: its certificate is not the one this station was given. Check "
         "that this is the venue's server and that hdserver.crt is its certificate"},
        {db::ServerTrouble::NoTls, "資料庫伺服器 %1 不提供加密連線,本站拒絕連線:請依 pg_venue.sh 設定伺服器",
         "The database server %1 was refused: it offers no encrypted link (TLS). Set it up with "
         "scripts/pg_venue.sh"},
        {db::ServerTrouble::Rules,
         "資料庫伺服器 %1 的連線規則不允許本站連線:請在伺服器上以 pg_venue.sh --network 允許本站所在的網路",
         "The database server %1 refuses this station by its rules (pg_hba.conf). Let the station's network "
         "in with scripts/pg_venue.sh --network"},
        {db::ServerTrouble::Password,
         "資料庫伺服器 %1 不接受本站的帳號或密碼:請將伺服器最新的 hdserver.pgpass 複製到本站",
         "The database server %1 refuses this station's account or password. Copy the server's latest "
         "hdserver.pgpass to this station"},
        {db::ServerTrouble::NoDatabase, "資料庫伺服器 %1 上沒有這個資料庫:請確認 hdserver.conf 的 dbname",
         "The database server %1 has no such database. Check dbname in hdserver.conf"},
        {db::ServerTrouble::NoCertificate,
         "沒有可核對資料庫伺服器 %1 的憑證,密碼未送出:請將伺服器上 pg_venue.sh 產生的 hdserver.conf 與 "
         "hdserver.crt 複製到本工作資料夾,再測試",
         "There is no certificate to check the database server %1 against, and the password was not sent. "
         "Copy hdserver.conf and hdserver.crt, as scripts/pg_venue.sh made them on the server, into this "
         "working folder and test again"},
    };
    // The driver's words only choose the entry; they are not copied into the text.
    const db::ServerTrouble trouble = db::serverTrouble(driverWords);
    for (const auto& s : kSaid)
        if (s.trouble == trouble) {
            std::string text = english() ? s.en : s.zh;
            // Each text in the table must hold "%1" in both languages: without it find() gives
            // npos and replace() throws std::out_of_range. Only the first one is filled in.
            text.replace(text.find("%1"), 2, server);
            return text;
        }
    // A cause the table does not list leaves just the server's name, with no advice.
    return server;
}

std::string cannotWriteText(const std::string& location) {
    const bool en = english();
    if (db::isServerLocation(location))
        return en ? "The database server " + db::serverName(location) +
                        " takes no writes (a standby, or set read-only): connect the stations to the server "
                        "that takes the venue's work"
                  : "資料庫伺服器 " + db::serverName(location) +
                        " 只接受讀取(備援伺服器,或設為唯讀),無法存檔:請讓各工作站連到接受寫入的伺服器";
    namespace fs = std::filesystem;
    const fs::path file(location);
    // A bare file name such as "hdfree.db" has an empty parent path; "." stands for its folder in
    // the tests below.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    struct statvfs vfs {};
    struct stat st {};
    // The first cause found is the one told, so the order matters. The mount comes before the
    // rights because access() with W_OK also fails on a read-only file system, and the user would
    // then be told of missing rights.
    std::string why;
    // The file's own mount first: a file may be mounted read-only on its own.
    if ((::statvfs(file.c_str(), &vfs) == 0 || ::statvfs(folder.c_str(), &vfs) == 0) &&
        (vfs.f_flag & ST_RDONLY))
        why = en ? "the disk that holds it is mounted read-only" : "存放它的磁碟以唯讀方式掛載";
    else if (::access(file.c_str(), W_OK) != 0)
        why =
            en ? "this user (" + files::userName(::geteuid()) + ") may not write it" +
                     (::stat(file.c_str(), &st) == 0 ? " (it belongs to " + files::userName(st.st_uid) + ")"
                                                     : "")
               : "執行本系統的使用者(" + files::userName(::geteuid()) + ")沒有寫入它的權限" +
                     (::stat(file.c_str(), &st) == 0 ? "(檔案屬於 " + files::userName(st.st_uid) + ")" : "");
    else if (::access(folder.c_str(), W_OK) != 0)
        why = en ? "its folder " + folder.string() + " may not be written by this user"
                 : "資料夾 " + folder.string() + " 不允許本使用者寫入";
    else
        why = en ? "the file system refuses to write it" : "檔案系統拒絕寫入";
    return en ? "The data file " + location + " cannot be written: " + why
              : "資料檔 " + location + " 無法寫入:" + why;
}

std::string errorReason(std::exception_ptr e) {
    if (!e) return {};
    const bool en = english();
    try {
        // Handlers are tried from the top, so the one that can name the field and its limit stands
        // ahead of the wider ones for DecimalOverflow and DbError.
        std::rethrow_exception(e);
    } catch (const db::FieldOverflow& x) {
        return tooLargeMessage(x).message;
    } catch (const libs::Unavailable& x) {
        return x.told(en);
    } catch (const DecimalOverflow&) {
        // Overflow in the arithmetic belongs to no stored field, so no caption or limit can be
        // given.
        return en ? "The amount is too large to be worked out" : "金額超出範圍,無法計算";
    } catch (const db::DbError& x) {
        switch (x.kind) {
            case db::DbError::Kind::Io: {
                const std::string server = dataServerName();
                // With the data on a server the cause is told in the program's own words; on a
                // file the engine's words are all there is to tell.
                if (!server.empty()) return serverTroubleText(server, x.what());
                return (en ? "The data file could not be read or written: " : "資料檔讀寫失敗:") +
                       std::string(x.what());
            }
            case db::DbError::Kind::Busy:
                return en ? "The data is in use by another station; try again shortly"
                          : "資料正由其他工作站使用中,請稍後再試";
            case db::DbError::Kind::Constraint:
                return (en ? "The data would repeat a number on file: " : "資料重複,無法存入:") +
                       std::string(x.what());
            case db::DbError::Kind::Corrupt:
                // Damage is said as the data check says it, with the backup to restore, and
                // nothing more is written to the file from here on.
                return damageMet(x.what());
            case db::DbError::Kind::ReadOnly:
                // No retry will ever store it: why the data takes no writes.
                return cannotWriteText(readOnlyLocation());
            case db::DbError::Kind::Generic:
                // Leaves the switch for the engine's own words below it.
                break;
        }
        return x.what();
    } catch (const std::exception& x) {
        return x.what();
    } catch (...) {
        return en ? "unknown error" : "不明的錯誤";
    }
}

bool reasonHelps(std::exception_ptr e) {
    if (!e) return false;
    try {
        std::rethrow_exception(e);
    } catch (const DecimalOverflow&) {
        return true;
    } catch (const libs::Unavailable&) {
        return true;
    } catch (const db::DbError& x) {
        // Constraint and Generic are left out: withReason then keeps their words to the error log
        // and leaves the caller's message as it was.
        return x.kind == db::DbError::Kind::Io || x.kind == db::DbError::Kind::Busy ||
               x.kind == db::DbError::Kind::Corrupt || x.kind == db::DbError::Kind::ReadOnly;
    } catch (...) {
        return false;
    }
}

Outcome withReason(Outcome said) {
    // Outside a catch block this is null; the steps below then do nothing and `said` comes back
    // unchanged.
    const std::exception_ptr e = std::current_exception();
    // The reason goes on a line of its own, and the log entry below relies on that: it keeps the
    // message up to the first line break. "Not saved" with a Busy error is shown with the reason
    // beneath it, but logged as "Not saved: " and the error's text.
    if (reasonHelps(e)) said.message += "\n" + errorReason(e);
    // The caller says it: a server out of reach counts as said in this press (core/press.h).
    if (isServerUnreachable(e)) outageToSay();
    // The layer's own words are not in the message: the error log keeps them.
    if (e) logError("action", said.message.substr(0, said.message.find('\n')) + ": " + errorText(e));
    return said;
}

}  // namespace hd::core
