// zint (barcodes) and libqrencode (QR codes), opened by the first code drawn.
#include <qrencode.h>
#include <zint.h>

#include "platform/libs/libs.h"

// Each line defines a function under the library's own name: its first call has `hd::libs::symbol`
// find the real one, keeps that pointer in a static and passes the arguments on. When the lookup
// throws, the static stays unset, so the next call looks again.
HD_LIB_FUNCTION(HD_SONAME_ZINT, struct zint_symbol*, ZBarcode_Create, (void), ())
HD_LIB_FUNCTION(HD_SONAME_ZINT, void, ZBarcode_Delete, (struct zint_symbol * s), (s))
HD_LIB_FUNCTION(HD_SONAME_ZINT, int, ZBarcode_Encode_and_Buffer_Vector,
                (struct zint_symbol * s, const unsigned char* d, int n, int a), (s, d, n, a))

HD_LIB_FUNCTION(HD_SONAME_QRENCODE, QRcode*, QRcode_encodeData, (int n, const unsigned char* d, int v, QRecLevel l),
                (n, d, v, l))
HD_LIB_FUNCTION(HD_SONAME_QRENCODE, QRcode*, QRcode_encodeString,
                (const char* s, int v, QRecLevel l, QRencodeMode h, int c), (s, v, l, h, c))
HD_LIB_FUNCTION(HD_SONAME_QRENCODE, void, QRcode_free, (QRcode * q), (q))
HD_LIB_FUNCTION(HD_SONAME_QRENCODE, QRcode*, QRcode_encodeString8bit, (const char* s, int v, QRecLevel l), (s, v, l))
