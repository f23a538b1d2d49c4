#pragma once
// The consignment windows in the window table (ctmsin, ujmop, pcgoods), their pickers and result
// lists as pick windows, and the layout-adjust windows of the prints and the report.
namespace hd::consignment {

void registerWindows();

}  // namespace hd::consignment
