#include "core/startup.h"

#include <filesystem>

#include "core/auditlog.h"
#include "core/globals.h"
#include "core/init.h"
#include "core/msgbox.h"
#include "core/named/advanced.h"
#include "core/named/basic.h"
#include "core/sitefiles.h"
#include "platform/files/capped_file.h"
#include "platform/text/cp950.h"

namespace hd::core {

namespace {
bool g_endRequested = false;
constexpr std::uintmax_t kWebApiCap = 64 * 1024;  // an address, far below this
}  // namespace

void requestMainLoopEnd() {
    g_endRequested = true;
}
bool mainLoopEndRequested() {
    return g_endRequested;
}
void clearMainLoopEnd() {
    g_endRequested = false;
}

std::pair<int, int> layoutMode(int width, int displayWidth) {
    if (width >= 1366) return {1, 1366};
    if (displayWidth == 1280 || width == 1280) return {4, 1280};
    if (width == 1288) return {2, 1288};
    if (width <= 1100) return {3, 1024};
    return {1, 1366};
}

std::pair<int, int> screenSize() {
    const int s = settings::screenSize();
    if (s == 1) return {1366, 768};
    if (s == 2) return {1280, 800};
    if (s == 3) return {1024, 768};
    return {0, 0};
}

std::string mainCaption() {
    Globals& g = globals();
    std::string title;
    for (char c : g.textOf(&SettingsValues::_xtitle))
        if (c != ' ') title += c;
    return "hourdesk 計時收銀系統 公司名稱:" + title + "   軟體版本:V" + g._xverno;
}

bool startupSteps(const std::string& version, const Tell& tell) {
    Globals& g = globals();
    g._xverno = version;
    g._checkmode = 3;
    g._helpwidth = 1366;
    g._xfunchklist = std::string(33, '0');
    g._xschno.clear();
    g._xprtno = 0;
    g._xmachno.clear();
    g._xcost = 1;
    g._xloginsmark = 0;

    // A short search-path list is replaced by the standard one.
    if (cp950::trim(g._xsyspath).size() <= 11) g._xsyspath = "data;jpg;prg;rpt;form;upt;lib";

    // The web-service address, when the file is there (in the working folder or along the path):
    // an address, read as every file named at the start is.
    if (std::filesystem::path web = findSiteFile("Webapi.dat", true); !web.empty()) {
        files::Unread why;
        if (std::optional<std::string> text = files::CappedFile::readAll(web, kWebApiCap, &why)) {
            g._xwebapi = std::move(*text);
            g._xwebapiSet = true;
        } else {
            tell(Outcome::warning(g.english() ? "The web-service address file " + web.string() + " " +
                                                    files::unreadText(why, true) +
                                                    ": the cloud exchange has no address"
                                              : "網路服務位址檔 " + web.string() + " " +
                                                    files::unreadText(why) + ",雲端交換沒有位址可用"));
        }
    }

    if (g.data && !versionUpgrade(tell)) return false;

    if (g.auditOn()) archiveAuditLog(tell);

    // Set at every start, in memory.
    g._xformrgb = Decimal(208 + 256 * 222 + 65536 * 253);
    g._xtouchmode = "!";
    g.flags.setNmark("", 113, 1, "1");
    g.flags.setNmark("", 61, 1, "1");
    g._xhintmark = settings::on(settings::named::reminderWizard) ? 1 : 0;

    // Files of an old display hand-over that nothing makes any more.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(g.workDir, ec)) {
        std::string stem = e.path().stem().string();
        for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if ((stem == "scr_data" || stem == "scr_datai") && e.is_regular_file())
            std::filesystem::remove(e.path(), ec);
    }
    return true;
}

bool versionUpgrade(const Tell& tell) {
    Globals& g = globals();
    // The version upgrade, when string 1 position 105 asks for the check.
    if (settings::on(settings::named::versionCheck, g.flags) && g._xoldverno != g._xverno) {
        if (tell(Outcome::of(Outcome::Kind::YesNo, "請確認已先作備份及所有使用者已離線,是否繼續")) != kYes) {
            tell(Outcome::info("請重新確認後再執行本系統!"));
            return false;
        }
        if (!startupHooks().autondx) {
            tell(Outcome::warning("維護主控台尚未提供,無法進行版本更新;版本記錄未變更"));
            return false;
        }
        const bool updated = startupHooks().autondx();
        clearMainLoopEnd();  // the loop has not started: the console's request has no effect here
        // The version is the console's record that the data file is this version's: kept only
        // when an update was completed, or when the file already is as this version declares it.
        bool current = updated;
        if (!current && g.data) {
            try {
                current = g.data->compareStructure().empty();
            } catch (const std::exception&) {
                current = false;
            }
        }
        if (current) {
            SettingsValues edited = g;
            edited._xoldverno = g._xverno;
            std::string err;
            if (!SettingsFile::update(g.settingsPath(), g, edited, {{}, {&SettingsValues::_xoldverno}, {}},
                                      &err))
                tell(Outcome::warning("設定檔無法寫入,版本記錄未變更:" + err));
            else
                tell(Outcome::info("版本已更新為" + g._xverno));
        } else {
            tell(Outcome::warning(g.english()
                                      ? "The data structure was not updated: the version stays as recorded, "
                                        "and the upgrade is offered again at the next start"
                                      : "資料結構尚未更新,版本記錄未變更;下次啟動時將再進行版本更新"));
        }
    }
    return true;
}

}  // namespace hd::core
