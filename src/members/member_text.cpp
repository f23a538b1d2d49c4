/*
 * Reads one member row into a MemberRecord and turns such a record into the labelled text kept in
 * the change log. memberRecordOf copies the fields as stored; trimming, rounding, date formatting
 * and the decoding of codes all happen in memberText. Neither function keeps state, so the same
 * record, staff name and date form give the same text, and a before and an after text can be
 * compared line by line.
 */
#include "members/member_text.h"

#include "platform/text/cp950.h"

namespace hd::members {

MemberRecord memberRecordOf(db::Cursor& c) {
    MemberRecord m;
    std::string* texts[] = {&m.ctmno,    &m.ctmname, &m.areano,  &m.eundem,    &m.addressc, &m.email,
                            &m.tel1,     &m.fax1,    &m.mobtel,  &m.attention, &m.ctmnamer, &m.ctmidno,
                            &m.ctmkname, &m.rem,     &m.photo01, &m.idno,      &m.vipno,    &m.salesno};
    // The two lists are paired by position: a new text field needs its pointer and its column name
    // at the same index in both.
    const char* textFields[] = {"ctmno",    "ctmname", "areano",  "eundem",    "addressc", "email",
                                "tel1",     "fax1",    "mobtel",  "attention", "ctmnamer", "ctmidno",
                                "ctmkname", "rem",     "photo01", "idno",      "vipno",    "salesno"};
    for (size_t i = 0; i < std::size(texts); ++i) *texts[i] = c.str(textFields[i]);
    m.datadate = c.date("datadate");
    m.birthdate = c.date("birthdate");
    m.stdate = c.date("stdate");
    m.enddate = c.date("enddate");
    m.sex = static_cast<int>(c.integer("sex"));
    m.marrymk = static_cast<int>(c.integer("marrymk"));
    m.blood = static_cast<int>(c.integer("blood"));
    m.discrate = c.num("discrate");
    m.outside = c.num("outside");
    return m;
}

std::string memberText(const MemberRecord& m, const std::string& salesname, const core::DateForm& dates) {
    std::string out;
    auto line = [&out](const char* label, std::string_view value) {
        out += label;
        out += ':';
        out += cp950::trim(value);
        out += '\r';
    };
    auto date = [&](const char* label, const Date& d) {
        line(label, d.isEmpty() ? dates.blank() : dates.show(d));
    };
    line("會員代號", m.ctmno);
    date("建檔日期", m.datadate);
    line("會員名稱", m.ctmname);
    line("郵遞區號", m.areano);
    date("出生日期", m.birthdate);
    static const char* const sexes[] = {"男", "女", "公司"};
    // Codes count from 1, so 2 picks sexes[1], 女. The range check keeps the index inside the
    // array, and a code such as 0 leaves the line out.
    if (m.sex >= 1 && m.sex <= 3) line("性別", sexes[m.sex - 1]);
    // Code 1 alone reads as married; the default 0 gives 未婚 like the other codes.
    line("婚姻狀況", m.marrymk == 1 ? "已婚" : "未婚");
    line("最高學歷", m.eundem);
    static const char* const bloods[] = {"A", "B", "AB", "O", "其他"};
    if (m.blood >= 1 && m.blood <= 5) line("血型", bloods[m.blood - 1]);
    line("地址", m.addressc);
    line("電子郵件", m.email);
    line("聯絡電話", m.tel1);
    line("傳真電話", m.fax1);
    line("行動電話", m.mobtel);
    line("聯絡人", m.attention);
    line("發票抬頭", m.ctmnamer);
    line("發票統編", m.ctmidno);
    line("會員類別", m.ctmkname);
    line("備註", m.rem);
    // A stored 84.6 is written as 85.
    line("會員折數", m.discrate.round(0).toString(0));
    line("盤商等級", m.outside.round(0).toString(0));
    line("照片路徑", m.photo01);
    line("身分證號", m.idno);  // the log's own wording; the window's caption reads 身份證號
    date("有效起日", m.stdate);
    date("有效止日", m.enddate);
    line("識別卡號", m.vipno);
    line("業務代號", m.salesno);
    line("業務名稱", salesname);
    return out;
}

}  // namespace hd::members
