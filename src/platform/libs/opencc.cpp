// OpenCC (Traditional and Simplified Chinese), opened by the first conversion.
#include <opencc.h>

#include "platform/libs/libs.h"

#define F(ret, name, params, args) HD_LIB_FUNCTION(HD_SONAME_OPENCC, ret, name, params, args)

F(opencc_t, opencc_open, (const char* c), (c))
F(char*, opencc_convert_utf8, (opencc_t o, const char* s, size_t n), (o, s, n))
F(void, opencc_convert_utf8_free, (char* s), (s))
