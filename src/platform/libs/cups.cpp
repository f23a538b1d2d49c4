// CUPS (raw jobs to a printer), opened by the first job.
#include <cups/cups.h>

#include "platform/libs/libs.h"

// Defines the CUPS and IPP calls by which a job is created, fed its data, finished or cancelled,
// each a forwarder to the real function.
#define F(ret, name, params, args) HD_LIB_FUNCTION(HD_SONAME_CUPS, ret, name, params, args)

// The inner parentheses make each list one macro argument in spite of its commas; `(void)` goes
// with an empty `()`, since the second list is the call itself.
F(ipp_status_t, cupsCancelJob2, (http_t * h, const char* n, int j, int p), (h, n, j, p))
F(int, cupsCreateJob, (http_t * h, const char* n, const char* t, int no, cups_option_t* o), (h, n, t, no, o))
F(http_encryption_t, cupsEncryption, (void), ())
F(ipp_status_t, cupsFinishDocument, (http_t * h, const char* n), (h, n))
F(const char*, cupsLastErrorString, (void), ())
F(const char*, cupsServer, (void), ())
F(http_status_t, cupsStartDocument, (http_t * h, const char* n, int j, const char* d, const char* f, int l),
  (h, n, j, d, f, l))
F(http_status_t, cupsWriteRequestData, (http_t * h, const char* b, size_t l), (h, b, l))
F(void, httpClose, (http_t * h), (h))
F(http_t*, httpConnect2,
  (const char* h, int p, http_addrlist_t* a, int f, http_encryption_t e, int b, int ms, int* c),
  (h, p, a, f, e, b, ms, c))
F(void, httpSetTimeout, (http_t * h, double t, http_timeout_cb_t cb, void* u), (h, t, cb, u))
F(int, ippPort, (void), ())
