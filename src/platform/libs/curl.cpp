// libcurl (the cloud exchange's HTTPS, mail over SMTPS), opened by the first transfer.
// The type checks of curl.h make its two functions of many arguments macros: off here.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>

#include "platform/libs/libs.h"

#define F(ret, name, params, args) HD_LIB_FUNCTION(HD_SONAME_CURL, ret, name, params, args)

F(void, curl_easy_cleanup, (CURL * h), (h))
F(char*, curl_easy_escape, (CURL * h, const char* s, int n), (h, s, n))
F(CURL*, curl_easy_init, (void), ())
F(CURLcode, curl_easy_perform, (CURL * h), (h))
F(const char*, curl_easy_strerror, (CURLcode c), (c))
F(void, curl_free, (void* p), (p))
F(CURLcode, curl_global_init, (long f), (f))
F(struct curl_slist*, curl_slist_append, (struct curl_slist * l, const char* d), (l, d))
F(void, curl_slist_free_all, (struct curl_slist * l), (l))

// The two functions of one value after the option: every option value this program passes (a long,
// a curl_off_t, a pointer, a function) is one machine word of the integer class, passed alike.
namespace {
template <class R, class T>
R oneWord(const char* name, CURL* h, T what, void* value) {
    using Real = R (*)(CURL*, T, ...);
    static const auto real = reinterpret_cast<Real>(hd::libs::symbol(HD_SONAME_CURL, name));
    return real(h, what, value);
}
static_assert(sizeof(long) == sizeof(void*) && sizeof(curl_off_t) == sizeof(void*));
}  // namespace

#define HD_CURL_ONE_VALUE(name, Kind)                   \
    extern "C" CURLcode name(CURL* h, Kind what, ...) { \
        va_list ap;                                     \
        va_start(ap, what);                             \
        void* value = va_arg(ap, void*);                \
        va_end(ap);                                     \
        return oneWord<CURLcode>(#name, h, what, value); \
    }

HD_CURL_ONE_VALUE(curl_easy_setopt, CURLoption)
HD_CURL_ONE_VALUE(curl_easy_getinfo, CURLINFO)
