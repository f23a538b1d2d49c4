#pragma once
// The ticket windows in the window table: the ticket master `ticket` ("票券管理", opened by the main
// menu's ticket module page), its adjust window scr_ticket, the batch generation ttickadd, and the pickers
// seektick, seekticket, looktick and ticketsfmt by name.
namespace hd::tickets {

void registerWindows();

}  // namespace hd::tickets
