#pragma once
// The windows of the schema and maintenance subsystem in the window table.
namespace hd::schema {

// "autondx" 資料庫維護: the data-folder console (the main menu's update picture).
void registerWindows();

}  // namespace hd::schema
