#pragma once
// The cash book's windows in the window table: the menu's 科目檔 (`costi`), 收支檔 (`cash`) and
// 收支明細 (`pcashd`), the windows the voucher window opens, the pickers and the adjust windows.

namespace hd::cashbook {

void registerWindows();

}  // namespace hd::cashbook
