// The member text of the change log: its lines, their order and their values.
#include "members/member_text.h"

#include <gtest/gtest.h>

#include <functional>

using namespace hd;
using namespace hd::members;

namespace {

// A record whose codes are all known ones, so that none of the 28 lines is left out. The tests
// start from a new copy and change a field or two, so a difference in the text comes from that
// change.
MemberRecord full() {
    MemberRecord m;
    m.ctmno = "A1";
    // The blanks around the name must not reach the text: the expected line is "會員名稱:王小明".
    m.ctmname = "  王小明 ";
    m.areano = "100";
    m.eundem = "大學";
    m.addressc = "台北市中正區";
    m.email = "a@b.tw";
    m.tel1 = "02-0912-000";
    m.fax1 = "02-1";
    m.mobtel = "0912";
    m.attention = "王太太";
    m.ctmnamer = "小明公司";
    m.ctmidno = "12345675";
    m.ctmkname = "VIP";
    m.rem = "備註";
    m.photo01 = "jpg/A1.JPG";
    m.idno = "A123456789";
    m.vipno = "C0001";
    m.salesno = "S01";
    m.datadate = *Date::fromYmd(2024, 5, 6);
    m.birthdate = *Date::fromYmd(1990, 1, 2);
    m.stdate = *Date::fromYmd(2024, 1, 1);
    m.enddate = *Date::fromYmd(2024, 12, 31);
    // These codes come out as words: sex 1 as 男, marrymk 1 as 已婚, blood 3 as AB. The outside value
    // 2 is printed as the number itself.
    m.sex = 1;
    m.marrymk = 1;
    m.blood = 3;
    m.discrate = *Decimal::parse("90");
    m.outside = 2;
    return m;
}

// Cuts the text after each carriage return and drops the return: "a\rb\r" gives "a" and "b". A
// line feed is no separator and would stay inside its piece.
std::vector<std::string> lines(const std::string& t) {
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at; (at = t.find('\r', from)) != std::string::npos; from = at + 1)
        out.push_back(t.substr(from, at - from));
    // After the last return `from` stands at the end of the text. A tail without its return would
    // leave it short, and that tail is not in the result.
    EXPECT_EQ(from, t.size()) << "every line ends in a carriage return";
    return out;
}

TEST(MemberText, TheTwentyEightLinesInTheirOrder) {
    const std::string t = memberText(full(), "店長", core::DateForm::of("2"));
    EXPECT_EQ(t.find('\n'), std::string::npos);  // CR alone, no line feed
    // Comparing the whole list checks the order, the number of lines and the values at once. The
    // last line, 業務名稱, takes its value from the second argument, not from the record.
    EXPECT_EQ(lines(t),
              (std::vector<std::string>{"會員代號:A1",         "建檔日期:2024/05/06", "會員名稱:王小明",
                                        "郵遞區號:100",        "出生日期:1990/01/02", "性別:男",
                                        "婚姻狀況:已婚",       "最高學歷:大學",       "血型:AB",
                                        "地址:台北市中正區",   "電子郵件:a@b.tw",     "聯絡電話:02-0912-000",
                                        "傳真電話:02-1",       "行動電話:0912",       "聯絡人:王太太",
                                        "發票抬頭:小明公司",   "發票統編:12345675",   "會員類別:VIP",
                                        "備註:備註",           "會員折數:90",         "盤商等級:2",
                                        "照片路徑:jpg/A1.JPG", "身分證號:A123456789", "有效起日:2024/01/01",
                                        "有效止日:2024/12/31", "識別卡號:C0001",      "業務代號:S01",
                                        "業務名稱:店長"}));
}

TEST(MemberText, ValuesThatChangeTheLines) {
    struct Case {
        const char* what;
        std::function<void(MemberRecord&)> change;
        std::string form;
        size_t count;
        // `has` holds whole lines; `hasNot` holds line beginnings, since a line that must be
        // absent has no value to name.
        std::vector<std::string> has, hasNot;
    };
    const std::vector<Case> cases = {
        {"sex 0 and blood 0 leave their lines out",
         [](MemberRecord& m) { m.sex = m.blood = 0; },
         "2",
         26,
         {},
         {"性別:", "血型:"}},
        {"unknown codes leave them out too",
         [](MemberRecord& m) { m.sex = 4, m.blood = 6; },
         "2",
         26,
         {},
         {"性別:"}},
        {"female, company, other blood",
         [](MemberRecord& m) { m.sex = 3, m.blood = 5; },
         "2",
         28,
         {"性別:公司", "血型:其他"},
         {}},
        {"unmarried", [](MemberRecord& m) { m.marrymk = 0; }, "2", 28, {"婚姻狀況:未婚"}, {}},
        {"95.5 rounds half away to 96",
         [](MemberRecord& m) { m.discrate = *Decimal::parse("95.5"); },
         "2",
         28,
         {"會員折數:96"},
         {}},
        {"95.4 rounds to 95",
         [](MemberRecord& m) { m.discrate = *Decimal::parse("95.4"); },
         "2",
         28,
         {"會員折數:95"},
         {}},
        {"no discount is 0", [](MemberRecord& m) { m.discrate = Decimal(); }, "2", 28, {"會員折數:0"}, {}},
        {"empty dates are their separators",
         [](MemberRecord& m) { m.birthdate = m.enddate = Date(); },
         "2",
         28,
         {"出生日期:/  /", "有效止日:/  /"},
         {}},
        {"the ROC form by position 31",
         [](MemberRecord& m) { m.stdate = Date(); },
         "0",
         28,
         {"建檔日期:113.05.06", "有效起日:.  ."},
         {}},
        {"no staff member: an empty name",
         [](MemberRecord& m) { m.salesno.clear(); },
         "2",
         28,
         {"業務代號:", "業務名稱:店長"},
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new record for each case, so one case's change does not carry into the next.
        MemberRecord m = full();
        k.change(m);
        const auto got = lines(memberText(m, "店長", core::DateForm::of(k.form)));
        // 26 is the 28 lines less the two for sex and blood. An empty value elsewhere keeps its
        // line, so those cases still count 28.
        EXPECT_EQ(got.size(), k.count);
        for (const std::string& h : k.has) EXPECT_NE(std::find(got.begin(), got.end(), h), got.end()) << h;
        // rfind with position 0 looks at the start of the line alone, so a result of 0 means the
        // line begins with `h`.
        for (const std::string& h : k.hasNot)
            for (const std::string& l : got) EXPECT_NE(l.rfind(h, 0), 0u) << l;
    }
}

// The outer blanks of the remark go, but the line break inside it stays. `lines` is not used here
// because it would cut the remark in two at its own carriage return.
TEST(MemberText, ARemarkKeepsItsOwnLineBreaks) {
    MemberRecord m = full();
    m.rem = "  第一行\r\n第二行  ";
    const std::string t = memberText(m, "", core::DateForm::of("2"));
    // The return in front and the 會員折數 label behind show that the remark still sits between its
    // neighbours.
    EXPECT_NE(t.find("\r備註:第一行\r\n第二行\r會員折數:"), std::string::npos);
    EXPECT_NE(t.find("\r業務名稱:\r"), std::string::npos);  // the last line, empty
}

}  // namespace
