#pragma once
// Login accounts: password hashes, the login check and the rules an account must meet to be saved.
#include <QString>
#include <string>
#include <vector>

#include "core/outcome.h"
#include "platform/db/database.h"

namespace hd::core {

// A salted, slow hash of a password (PBKDF2-HMAC-SHA256), as stored in USERMARK.logid:
// "pbkdf2-sha256$<iterations>$<salt>$<hash>" (base64). The password counts as typed, cut to 20
// places, trailing blanks aside.
std::string hashPassword(const std::string& password);
// The one check every password of the system goes through. Constant time in the hash compare.
bool verifyPassword(const std::string& password, const std::string& stored);
// Overwrites a text that held a password.
void wipe(std::string& s);
void wipe(QString& s);

// Busy: another station holds the account table (maintenance); Unreadable: the table cannot be read
// (damaged or missing); for both `*said` is a warning in the engine's words. A server out of reach
// or a disk that fails is thrown, for the window's error place to say. Slowed: the account
// failed too often at this station and must wait (core/signin_guard.h); `*said` is the refusal that
// says how long.
enum class LoginOutcome { Ok, Bootstrap, NoAccount, WrongPassword, Busy, Unreadable, Slowed };

// Checks an account and password against USERMARK. On Ok and Bootstrap the signed-in user's values
// are set (`_xnowuser`, `_xfunchklist`, `_xprtno`, `_xmachno`, `_xloginsmark`, `_xcost`, `_xschno`
// from `shift`); otherwise nothing changes. The bootstrap code (setting `_xbootcode`) logs in only
// while the account table has no row. `password` is wiped before returning. A failure counts
// towards the account's wait and is written to the audit log with `where`, the caption of the
// window it was typed in.
LoginOutcome login(db::Database& data, const std::string& account, std::string& password,
                   const std::string& shift, Outcome* said = nullptr,
                   const std::string& where = "系統登入處理");
// Whether USERMARK has any live row.
bool anyAccount(db::Database& data);

// The fields the signed-in account may not be shown or given, by field name: the costs (GOODS.cost,
// scost and the other cost fields of GOODS, a sale line's cost and gcost) without the cost right its
// login read (`_xcost`, costmk; 1 before any login, as the gross-profit report has it); none with it. Every print, preview, export and
// list of the report dispatch leaves them out (ui/reports/report_dispatch.h).
std::vector<std::string> withheldFields();

// What refuses an account at save, with the field that failed (logno, password), or nothing when it
// may be saved: a blank code, a code that is not a staff number, or a blank password.
Outcome accountProblem(db::Database& data, const std::string& code, bool passwordBlank);

}  // namespace hd::core
