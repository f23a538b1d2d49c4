#pragma once
// The front desk's small windows around the sales screen by name: `dateopt` (dateopt.h),
// `ticketlist` (ticketlist.h), `delivery` (delivery.h) and `printgroup` (printgroup.h), each opened
// in its caller's data session.
namespace hd::cashier {

void registerDeskWindows();

}  // namespace hd::cashier
