/*
 * Turns passwords into stored hashes and checks them, signs accounts in and tests an account
 * before it is saved. Hashing and checking share derive, so they cannot differ in how they read a
 * password. login first asks the sign-in guard, then compares with USERMARK or, while that has no
 * live row, with the bootstrap code; it sets the user's globals on success and reports the result
 * back to the guard.
 */
#include "core/accounts.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <vector>

#include "core/globals.h"
#include "core/lookup.h"
#include "core/signin_guard.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {

// Each hash carries its own count, so a change here affects new hashes only. It must stay within
// the limits verifyPassword accepts.
constexpr int kIterations = 120000;
constexpr const char* kScheme = "pbkdf2-sha256";

// Changing this rule would make stored hashes stop matching for the passwords it treats
// differently.
std::string normalise(const std::string& password) {
    return cp950::fit(password, 20);
}

std::vector<unsigned char> derive(const std::string& password, const QByteArray& salt, int iterations) {
    std::vector<unsigned char> out(32);
    std::string p = normalise(password);
    PKCS5_PBKDF2_HMAC(p.data(), static_cast<int>(p.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                      static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(out.size()), out.data());
    OPENSSL_cleanse(p.data(), p.size());
    return out;
}

}  // namespace

std::string hashPassword(const std::string& password) {
    QByteArray salt(16, 0);
    RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size()));
    auto h = derive(password, salt, kIterations);
    QByteArray hb(reinterpret_cast<const char*>(h.data()), static_cast<int>(h.size()));
    OPENSSL_cleanse(h.data(), h.size());
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + salt.toBase64().toStdString() + "$" +
           hb.toBase64().toStdString();
}

bool verifyPassword(const std::string& password, const std::string& stored) {
    std::string s(cp950::trim(stored));
    // If the first '$' is missing, p1 + 1 wraps round to 0 and the next search merely starts over;
    // the test below catches it.
    auto p1 = s.find('$'), p2 = s.find('$', p1 + 1), p3 = s.find('$', p2 + 1);
    if (p1 == std::string::npos || p2 == std::string::npos || p3 == std::string::npos || s.substr(0, p1) != kScheme)
        return false;  // anything else (a password stored as typed, a damaged field) never matches
    int iterations = 0;
    try {
        // stoi throws both on text without a leading number and on one too large for an int;
        // either counts as a mismatch.
        iterations = std::stoi(s.substr(p1 + 1, p2 - p1 - 1));
    } catch (...) {
        return false;
    }
    // The count comes from the stored field, so a damaged one could otherwise keep the login
    // computing for a very long time.
    if (iterations < 1000 || iterations > 10000000) return false;
    QByteArray salt = QByteArray::fromBase64(QByteArray::fromStdString(s.substr(p2 + 1, p3 - p2 - 1)));
    QByteArray want = QByteArray::fromBase64(QByteArray::fromStdString(s.substr(p3 + 1)));
    // The compare below reads 32 bytes from each side, so a shorter stored hash has to be turned
    // away first.
    if (salt.isEmpty() || want.size() != 32) return false;
    auto got = derive(password, salt, iterations);
    bool same = CRYPTO_memcmp(got.data(), want.data(), 32) == 0;
    OPENSSL_cleanse(got.data(), got.size());
    return same;
}

void wipe(std::string& s) {
    // OPENSSL_cleanse is used because a plain memset on memory about to be dropped may be
    // optimised away.
    if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
    s.clear();
}

void wipe(QString& s) {
    s.fill(QChar(' '));
    s.clear();
}

bool anyAccount(db::Database& data) {
    return anyRow(data, R"(SELECT 1 FROM "USERMARK" WHERE "_del" = 0 LIMIT 1)");
}

std::vector<std::string> withheldFields() {
    if (globals()._xcost == 1) return {};
    // The goods' costs, the two the goods window shows and those a restored file may carry, and a
    // sale line's cost and cost amount.
    return {"cost", "scost", "lastcost", "artcost", "mancost", "manucost", "oemcost", "totcost", "pdcost",
            "pdcost1", "gcost"};
}

LoginOutcome login(db::Database& data, const std::string& account, std::string& password,
                   const std::string& shift, Outcome* said, const std::string& where) {
    Globals& g = globals();
    // The ten-place form serves the guard, the table compare and _xnowuser alike, so all three
    // mean the same account.
    const std::string code = cp950::pad(account, 10);
    // Asked before any table is read: an attempt made during the wait costs no hash and is not
    // counted as another failure.
    if (const int wait = signInWait(code)) {
        wipe(password);
        if (said) *said = signInWaitRefusal(wait);
        return LoginOutcome::Slowed;
    }
    LoginOutcome out;
    try {
        if (!anyAccount(data)) {
            // A blank _xbootcode admits nobody, even with an empty account table.
            const std::string boot(cp950::trim(g._xbootcode));
            if (boot.empty() || std::string(cp950::trim(account)) != boot) out = LoginOutcome::NoAccount;
            else if (std::string(cp950::trim(password)) != boot) out = LoginOutcome::WrongPassword;
            else out = LoginOutcome::Bootstrap;
        } else {
            db::DataSession s(data);
            db::Cursor& u = s.use("USERMARK", "_login");
            u.setOrder("usern");
            // Codes compare in all ten places, case and leading blanks included; a blank code never signs in.
            bool found = !cp950::trim(account).empty() &&
                         u.locate([&](db::Cursor& c) { return c.padded("logno") == code; });
            if (!found) out = LoginOutcome::NoAccount;
            else if (!verifyPassword(password, u.str("logid"))) out = LoginOutcome::WrongPassword;
            else {
                std::string rights;
                // Builds one character per right, by position: n = 7 reads funchk07 and gives the
                // seventh character. A column the table lacks counts as 0.
                for (int n = 1; n <= 33; ++n) {
                    char f[16];
                    std::snprintf(f, sizeof f, "funchk%02d", n);
                    rights += u.fieldIndex(f) >= 0 && u.integer(f) == 1 ? '1' : '0';
                }
                g._xfunchklist = rights;
                g._xprtno = static_cast<int>(u.integer("prtno"));
                g._xmachno = u.str("machno");
                g._xloginsmark = static_cast<int>(u.integer("smark"));
                g._xcost = static_cast<int>(u.integer("costmk"));
                out = LoginOutcome::Ok;
            }
        }
    } catch (const db::DbError& e) {
        // A server out of reach, or a file the disk cannot read, goes on to the window's error
        // place, which says it in the program's words.
        if (e.kind == db::DbError::Kind::Io) {
            // The throw skips the wiping at the end of the function, so it is done here as well.
            wipe(password);
            g._xnowpwd.clear();
            throw;
        }
        out = e.kind == db::DbError::Kind::Busy ? LoginOutcome::Busy : LoginOutcome::Unreadable;
        if (said) *said = Outcome::warning(e.what());
    }
    if (out == LoginOutcome::Bootstrap) {
        // No USERMARK row stands behind this sign-in, so these values are set here.
        g._xprtno = 0;
        g._xmachno.clear();
        g._xloginsmark = 1;
    }
    if (out == LoginOutcome::Ok || out == LoginOutcome::Bootstrap) {
        g._xnowuser = code;
        g._xschno = cp950::fit(shift, 20);
        signInSucceeded(code);
    } else if (out == LoginOutcome::NoAccount || out == LoginOutcome::WrongPassword) {
        // Unknown accounts and wrong passwords both count as failures and differ only in the text
        // recorded. Busy and Unreadable reach neither branch, so trouble with the table never adds
        // to an account's wait.
        signInFailed(code, where, out == LoginOutcome::NoAccount ? "無此帳號" : "密碼不符");
    }
    wipe(password);
    g._xnowpwd.clear();  // the typed password is not kept
    return out;
}

// The first rule broken is the one reported. Trailing blanks of the code are dropped for the SALES
// lookup, but leading ones count.
Outcome accountProblem(db::Database& data, const std::string& code, bool passwordBlank) {
    if (cp950::trim(code).empty()) return Outcome::info("員工帳號不可空白,請選擇員工後再存檔", "logno");
    if (passwordBlank) return Outcome::info("員工密碼不可空白,請輸入密碼後再存檔", "password");
    if (!anyRow(data, R"(SELECT 1 FROM "SALES" WHERE "_del" = 0 AND "salesno" = ? LIMIT 1)",
                {std::string(cp950::rtrim(code))}))
        return Outcome::info("員工帳號須為已建立的員工編號", "logno");
    return {};
}

}  // namespace hd::core
