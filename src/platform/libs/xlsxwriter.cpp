// libxlsxwriter (the spreadsheet exports), opened by the first export.
#include <xlsxwriter.h>

#include "platform/libs/libs.h"

// Defines the libxlsxwriter functions for making a workbook, its sheets, formats and cells as
// forwarders to the real library. A call can fail in two ways: a library or function that cannot
// be had is thrown as Unavailable, while an error of the library itself comes back as its own
// `lxw_error`, unchanged.
#define F(ret, name, params, args) HD_LIB_FUNCTION(HD_SONAME_XLSXWRITER, ret, name, params, args)

// The name given here becomes both the function defined and the text looked up in the library, so
// it must be spelt as the library exports it. A name that the header makes a macro would be
// expanded on its way through `F`, and the expansion looked up instead. The setters return
// nothing: `return real args;` is valid C++ for a void function too.
F(void, format_set_align, (lxw_format * f, uint8_t v), (f, v))
F(void, format_set_bold, (lxw_format * f), (f))
F(void, format_set_bottom, (lxw_format * f, uint8_t v), (f, v))
F(void, format_set_font_name, (lxw_format * f, const char* v), (f, v))
F(void, format_set_font_size, (lxw_format * f, double v), (f, v))
F(void, format_set_italic, (lxw_format * f), (f))
F(void, format_set_left, (lxw_format * f, uint8_t v), (f, v))
F(void, format_set_num_format, (lxw_format * f, const char* v), (f, v))
F(void, format_set_right, (lxw_format * f, uint8_t v), (f, v))
F(void, format_set_text_wrap, (lxw_format * f), (f))
F(void, format_set_top, (lxw_format * f, uint8_t v), (f, v))
F(char*, lxw_strerror, (lxw_error e), (e))
F(lxw_format*, workbook_add_format, (lxw_workbook * w), (w))
F(lxw_worksheet*, workbook_add_worksheet, (lxw_workbook * w, const char* n), (w, n))
F(lxw_error, workbook_close, (lxw_workbook * w), (w))
F(lxw_workbook*, workbook_new_opt, (const char* n, lxw_workbook_options* o), (n, o))
F(lxw_error, workbook_validate_sheet_name, (lxw_workbook * w, const char* n), (w, n))
F(void, worksheet_freeze_panes, (lxw_worksheet * s, lxw_row_t r, lxw_col_t c), (s, r, c))
F(void, worksheet_gridlines, (lxw_worksheet * s, uint8_t o), (s, o))
F(lxw_error, worksheet_set_column, (lxw_worksheet * s, lxw_col_t a, lxw_col_t b, double w, lxw_format* f),
  (s, a, b, w, f))
F(lxw_error, worksheet_write_blank, (lxw_worksheet * s, lxw_row_t r, lxw_col_t c, lxw_format* f), (s, r, c, f))
F(lxw_error, worksheet_write_boolean, (lxw_worksheet * s, lxw_row_t r, lxw_col_t c, int v, lxw_format* f),
  (s, r, c, v, f))
F(lxw_error, worksheet_write_datetime,
  (lxw_worksheet * s, lxw_row_t r, lxw_col_t c, lxw_datetime* v, lxw_format* f), (s, r, c, v, f))
F(lxw_error, worksheet_write_number, (lxw_worksheet * s, lxw_row_t r, lxw_col_t c, double v, lxw_format* f),
  (s, r, c, v, f))
F(lxw_error, worksheet_write_string,
  (lxw_worksheet * s, lxw_row_t r, lxw_col_t c, const char* v, lxw_format* f), (s, r, c, v, f))
