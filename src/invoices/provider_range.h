#pragma once
// The e-invoice provider's range on its web route: the page getrecpseq.aspx under the base address
// (string 6 positions 99-148) answers a period's track and range after the first "NO:" of its text.
#include <optional>
#include <string>

#include "invoices/invoice_menu.h"
#include "platform/net/wait_limit.h"

namespace hd::invoices {

// The address asked for the period: base + "getrecpseq.aspx?y=yyy&bm=MM&em=MM".
std::string rangeAddress(const std::string& base, const InvoicePeriod& period);
// The range a reply's text carries: the 23 characters after its first "NO:" (track 1-2, start
// 4-11, end 13-20, as they stand); nullopt without one.
std::optional<TrackEntry> rangeFromReply(const std::string& text);
// Asks the page (https, or http to this machine alone: net::safeUrl), waiting at most `timeoutMs`;
// the page's text without its markup goes to rangeFromReply. nullopt when the page cannot be had, is
// longer than 1 MB, redirects elsewhere or holds no range. The wait is off the window's
// thread (core::waitOnNetwork); the user's cancel throws core::TaskCancelled.
std::optional<TrackEntry> fetchWebRange(const std::string& base, const InvoicePeriod& period,
                                        int timeoutMs = net::kAnswerWaitMs);

}  // namespace hd::invoices
