/*
 * Looks up a front-desk right in the signed-in user's rights string, where right n is character
 * n-1. A name is first turned into its position in the table, so the table's order must match the
 * enum.
 */
#include "core/rights.h"

#include "core/globals.h"
#include "platform/text/cp950.h"

namespace hd::core {

const std::array<FunRightDef, kFunRights>& funRights() {
    static const std::array<FunRightDef, kFunRights> t = {{
        {"結帳", "[01]結　　帳"},           {"入場", "[02]入　　場"},
        {"出場", "[03]出　　場"},           {"進出狀況", "[04]進出狀況"},
        {"調整數量", "[05]調整數量"},       {"調整價格", "[06]調整價格"},
        {"查單", "[07]查　　單"},           {"票號明細", "[08]票號明細", true},
        {"退貨", "[09]退　　貨"},           {"員工打卡", "[10]員工打卡", true},
        {"換班作業", "[11]換班作業"},       {"品項管理", "[12]品項管理"},
        {"日銷貨統計", "[13]日銷貨統計"},   {"日商品統計", "[14]日商品統計"},
        {"租用櫃台", "[15]租用櫃台", true}, {"統編輸入", "[16]統編輸入"},
        {"折扣", "[17]折　　扣"},           {"開啟錢櫃", "[18]開啟錢櫃"},
        {"單據送單", "[19]單據送單"},       {"發票更換", "[20]發票更換", true},
        {"單筆取消", "[21]單筆取消"},       {"整筆取消", "[22]整筆取消"},
        {"點數調整", "[23]點數調整", true}, {"預收作業", "[24]預收作業", true},
        {"會員管理", "[25]會員管理"},       {"員工管理", "[26]員工管理"},
        {"會員列印", "[27]會員列印"},       {"商品目錄", "[28]商品目錄"},
        {"交易明細", "[29]交易明細"},       {"發票作廢", "[30]發票作廢", true},
        {"密碼建立", "[31]密碼建立"},       {"一般參數", "[32]一般參數"},
        {"進階參數", "[33]進階參數"},
    }};
    return t;
}

char getfunchk(FunRight r) {
    const std::string& list = globals()._xfunchklist;
    size_t pos = static_cast<size_t>(r) - 1;
    // A string too short for the right refuses it: with five characters, right 6 gives '1'.
    return pos < list.size() ? list[pos] : '1';
}

char getfunchk(std::string_view name) {
    std::string_view n = cp950::rtrim(name);
    const auto& t = funRights();
    // Entry i stands for right i+1: "退貨" is entry 8 and so right 9, Returns.
    for (size_t i = 0; i < t.size(); ++i)
        if (n == t[i].name) return getfunchk(static_cast<FunRight>(i + 1));
    return '1';
}

Outcome rightRefusal(FunRight r) {
    // Only '1' refuses; any other character yields the empty outcome.
    if (getfunchk(r) != '1') return {};
    return Outcome::info("目前帳號無使用此功能的權限,請洽系統管理員");
}

}  // namespace hd::core
