#pragma once
// The cloud exchange's windows join the window table: updsys "上傳資料處理" (its one argument the
// automatic mark, 1 at the program's exit) updsysfire (the document store) and downsys
// "下載資料處理".
namespace hd::cloud {

void registerWindows();

}  // namespace hd::cloud
