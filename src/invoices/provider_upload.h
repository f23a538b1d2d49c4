#pragma once
// The provider upload (the window erecpup1): the issued or voided e-invoices of a date range in a
// work list, each ticked one sent to the provider's component as one message, its sale marked once
// the provider has accepted it, and a summary of every answer.
#include <QDateTime>
#include <functional>
#include <optional>
#include <string>

#include "core/outcome.h"
#include "invoices/einvoice_xml.h"
#include "invoices/provider_component.h"
#include "platform/db/session.h"

namespace hd::invoices {

// The provider's messages, one line each, the identities inside the document.
std::string providerIssueXml(const XmlSale& sale, const ProviderIdentity& id, const Decimals& d,
                             const QDateTime& now);
std::string providerVoidXml(const XmlSale& sale, const ProviderIdentity& id, const QDateTime& now);

enum class UploadOutcome { Accepted, AlreadyUploaded, Failed };
struct UploadReply {
    UploadOutcome outcome = UploadOutcome::Failed;
    std::string code, message;  // as answered when not accepted, on one line
};
// The reply sorted: REPLY "1" accepted; "-1" with E02 (issue) or E07 (void) already uploaded;
// anything else, an unreadable text and no answer at all (nullopt) failed.
UploadReply sortUploadReply(const std::optional<std::string>& reply, bool voided);

// The work list: selmk, tradedate, schno, tradeno, recpno, tamount, tax, amount, idno, transmk,
// btransmk, prtmark, ttype ("銷貨" a sale, "預收" a top-up). Made empty in the session; its alias is
// returned ("" when it could not be made).
std::string createUploadList(db::DataSession& s, const core::Tell& tell);
// The invoiced live sales of the dates (both included) by date: issued (outmark 0), or voided ones
// whose issue was uploaded (outmark 1, transmk 1); with `prepay` (the prepayment module) the
// top-ups of the same rules after them (cashino as the number, the paid amount as the total).
// None found: the list is left as it was and 0 is returned; else it is replaced, none ticked.
long long loadUploadList(db::DataSession& s, const std::string& alias, const Date& from, const Date& to,
                         bool voided, bool prepay = false);

struct UploadSummary {
    int accepted = 0, already = 0, failed = 0, processed = 0;
    bool cancelled = false;  // the user cancelled a call: the rows after it were not sent
    std::string text;  // a line per invoice and the four counts, each line ended by a carriage return
};
// One call of the component: the message in, the reply out (nullopt: no answer); a cancel of the
// call throws core::TaskCancelled, which ends the run with what was answered kept.
using UploadCall = std::function<std::optional<std::string>(const std::string& xml)>;
// The ticked rows in list order, each sale or top-up read again (still of the kind and invoiced,
// else skipped without a word), sent, and on acceptance marked (transmk, for voids btransmk) in its
// own table in a write transaction of its own. `progress` gets each row's note.
UploadSummary uploadInvoices(db::DataSession& s, const std::string& alias, bool voided, const Decimals& d,
                             const ProviderIdentity& id, const UploadCall& call,
                             const std::function<void(const std::string&)>& progress = {},
                             const std::function<QDateTime()>& clock = {});

}  // namespace hd::invoices
