#pragma once
// The provider's component of the provider route (6/98 '2'): ranges of the current or the next
// period, and the uploads of issue and void messages. The component itself is not on this machine; this layer
// of our own speaks to the provider's service at the base address (6/99-148) over HTTP(S): a POST of
// "<base>unirecp/<method>" whose form fields carry the mode and the three identities (never the
// address, which proxies and logs keep), answering the component's XML text. The address is https
// with its certificate checked; plain http only to this machine (net::safeUrl).
#include <optional>
#include <string>

#include "invoices/invoice_menu.h"
#include "platform/net/wait_limit.h"

namespace hd::invoices {

struct ProviderIdentity {
    std::string mode, sellerId, posId, posSn;  // 6/229, 5/381-390, 5/391-400, 6/230-259, trimmed
    static ProviderIdentity fromSettings();
};

// The text of the first element `name` anywhere below the document element; nullopt when the text
// is no XML or lacks it.
//
// The calls below wait off the window's thread (core::waitOnNetwork); the user's cancel throws
// core::TaskCancelled.
std::optional<std::string> replyElement(const std::string& xml, const std::string& name);

// GetRecpno (GetRecpnoNext with `next`): the range when REPLY is "1", its values trimmed; nullopt
// on a refusal, an unreadable reply or a service that cannot be reached within `timeoutMs`.
std::optional<TrackEntry> componentRange(const std::string& base, const ProviderIdentity& id, bool next,
                                         int timeoutMs = net::kAnswerWaitMs);

// UpRecp_or_BadRecp: one issue or void message (which carries the identities itself) sent with the
// mode; the reply text, nullopt when no answer came within `timeoutMs`.
std::optional<std::string> componentUpload(const std::string& base, const std::string& mode,
                                           const std::string& xml, int timeoutMs = 30000);

}  // namespace hd::invoices
