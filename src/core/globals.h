#pragma once
// The process-wide variables of the system, under the names it gives them, on one object. The
// configuration values (flag strings, company data, folders) come from the settings file; the rest
// are set at start and by the login.
#include <filesystem>
#include <memory>
#include <string>

#include "core/outcome.h"
#include "core/settings_file.h"
#include "platform/db/database.h"
#include "platform/db/session.h"
#include "platform/text/dates.h"

namespace hd::core {

struct Globals : SettingsValues {
    // ---- where the program works
    std::filesystem::path workDir;  // the working (installation) folder; current at start
    std::filesystem::path dataDir() const { return workDir / "data"; }
    std::filesystem::path settingsPath() const { return workDir / SettingsFile::kFileName; }
    std::filesystem::path tempDir() const;  // `_xtemppath` as a folder; a relative one lies in workDir

    // ---- the data: the four databases in one file, and the free tables of the working folder
    // (audit log, hand-over tables of the customer display), which guestview opens alone.
    std::unique_ptr<db::Database> data;
    std::unique_ptr<db::Database> free;
    std::unique_ptr<db::DataSession> session;      // the default data session (of the data file)
    std::unique_ptr<db::DataSession> freeSession;  // the session that work tables and free tables use

    // ---- values set at every start, never written to the settings file
    Date _xtoday;               // business date
    std::string _xsysrunid;     // run id of this program instance
    std::string _xalias;        // bare name of the last temporary name made
    std::string _xtfile;        // temporary file path for report work tables
    std::string _xnowuser;      // login code of the signed-in user
    std::string _xnowpwd;       // typed password; cleared as soon as the login is done with it
    std::string _xverno;        // the program's version
    std::string _xwebapi;       // web-service address from Webapi.dat
    bool _xwebapiSet = false;   // whether Webapi.dat was found
    std::string _xsethelp;      // help source in force before start
    std::string _xtouchmode;    // touch mode mark
    int _xtouchset = 0;         // copy of the layout mode
    int _checkmode = 3;         // layout mode
    int _helpwidth = 1366;      // width class of the layout mode
    std::string _xfunchklist = std::string(33, '0');  // front-desk rights of the signed-in user
    std::string _xschno;        // shift of the session
    int _xprtno = 0;            // receipt printer of the signed-in user
    std::string _xmachno;       // cashier station of the signed-in user
    int _xcost = 1;             // cost right of the signed-in user
    int _xloginsmark = 0;       // 1 for a back-office user
    int _xhintmark = 0;         // 1: the reminder window opens after each login
    // Quit marker: empty until the first login creates it; '0' at each login, '1' from a window
    // that wants every window back to the login window closed.
    std::string lcQuitmk;
    std::string _xdtglist, _xnowdtgno;  // data-group filter of the server mode ("DBUSER")
    int _xdtgmark = 0;

    // ---- flag readers
    std::string getmark(int pos, int len) const { return flags.getmark(pos, len); }
    std::string get2mark(int pos, int len) const { return flags.get2mark(pos, len); }
    std::string getNmark(std::string_view suffix, int pos, int len) const {
        return flags.getNmark(suffix, pos, len);
    }
    // String 0 position 97 is '!': titles and the library's own texts in English.
    std::string textmark(std::string_view suffix, int pos, int len) const {
        return flags.textmark(suffix, pos, len);
    }
    bool english() const;
    // String 1 position 104 is '1': the audit log is on.
    bool auditOn() const;
    // The shown form of a date by string 1 position 31.
    std::string showDate(const Date& d) const;
    // A typed or scanned date in the shown form: the empty date for a blank text; nullopt for any
    // other text that is no date, with what the window says (a warning naming the form) in `refusal`.
    std::optional<Date> parseDate(std::string_view s, Outcome* refusal = nullptr) const;
    // The order of the shown form, for messages: "民國年.月.日", "年/月/日" …
    std::string dateOrder() const;
};

// The one Globals object of the process.
Globals& globals();
// Replaces it with a fresh one (tests, and a program's second start in one process).
void resetGlobals();

}  // namespace hd::core
