#pragma once
// The tax office's donation-code list the carrier tests import, and the cases both carrier entry
// windows answer alike: the logic's tests check the answers, the windows' tests press the windows.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "invoices/carriers.h"

namespace hdtest {

// Three charities under a heading, in UTF-8 with its mark: a quoted name holding a comma, a field
// past the sixth, a record without its city.
inline const char* kLoveList =
    "\xEF\xBB\xBF序號,社福團體名稱,愛心碼,簡稱,統一編號,縣市\r\n1,財團法人伊甸社會福利基金會,7505,伊甸,"
    "12345678,臺北市\r\n2,\"社團法人台灣,陽光協會\",168,陽光,23456789,新北市,多的欄位\r\n3,"
    "財團法人創世社會福利基金會,51919,創世,34567890\r\n";

// Writes the bytes into a file (making its folders) and answers its path.
inline std::string writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

// What confirming a carrier window holding these answers, against kLoveList: the message, or "".
struct CarrierCase {
    const char* carrier;
    const char* code;
    bool donate;
    hd::invoices::CarrierWindow window;
    const char* message;
};
inline const std::vector<CarrierCase>& carrierCases() {
    using W = hd::invoices::CarrierWindow;
    static const std::vector<CarrierCase> cases = {
        {"/AB+-.09", "", false, W::Checkout, ""},
        {" /7Q8R9SZ ", "", false, W::Checkout, ""},
        {"/7Q8R9SZ", "", false, W::TopUp, ""},
        {"/ab7q8r9", "", false, W::Checkout, "S 載具格式錯誤、請確認!"},
        {"/ab7q8r9", "", false, W::TopUp, "S 載具格式錯誤、請確認!"},  // the top-up tests the digits too
        {"/7Q 8R9Z", "", false, W::TopUp, "S 載具格式錯誤、請確認!"},
        {"/78Q9Z0", "", false, W::Checkout, "S 載具格式錯誤、請確認!"},
        {"A7Q8R9Z0", "", false, W::TopUp, "S 載具格式錯誤、請確認!"},
        {"", "168", false, W::Checkout, "S 輸入愛心碼請勾選捐贈!"},
        {"", "168", true, W::Checkout, ""},
        {"", "168", false, W::TopUp, ""},  // no box on the top-up window
        {"", "12345678", true, W::Checkout, "S 愛心碼格式錯誤、請確認!"},
        {"", "86A4", true, W::Checkout, "S 愛心碼格式錯誤、請確認!"},
        {"", "86A4", false, W::TopUp, "S 愛心碼格式錯誤、請確認!"},
        {"", "999", true, W::Checkout, "S 愛心碼錯誤、請確認是否輸入正確!"},
        {"", "999", false, W::TopUp, "S 愛心碼錯誤、請確認是否輸入正確!"},
        {"", "", true, W::Checkout, "S 勾選捐贈請輸入愛心碼!"},
        {"", "", false, W::Checkout, ""},
        {"", "", false, W::TopUp, ""},
        {"/AB+-.09", "7505", true, W::Checkout, ""},  // both together are allowed
    };
    return cases;
}

}  // namespace hdtest
