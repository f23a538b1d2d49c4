#pragma once
// The restaurant ordering windows join the window table: the split form sptable "拆桌" (answers
// the resulting tables, see split_form.h).
namespace hd::ordering {

void registerWindows();

}  // namespace hd::ordering
