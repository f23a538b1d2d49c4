#pragma once
// The named settings of flag strings 4 to 8 (entry.h tells the kinds and their readers): the
// peripherals and front-desk pages of the general settings, the pages of the advanced settings, and
// the places that the goods tiles and the ordering screens read inside them. Each comment says what
// the place means. A number here has no range of its own (.max = 0): its readers take it as stored.
#include "core/named/entry.h"

namespace hd::settings::named {

// clang-format off
inline constexpr std::array kAdvanced = std::to_array<Entry>({
    // ---- string 4
    // a two-part invoice printer is connected (serial)
    {.name = "serialInvoicePrinter", .string = "4", .pos = 1},
    // its serial port
    {.name = "serialInvoicePort", .string = "4", .pos = 2, .len = 2, .kind = Kind::Number, .max = 99},
    // its model: '0' RPU420, '1' WP520/560
    {.name = "serialInvoiceModel", .string = "4", .pos = 4, .kind = Kind::Choice},
    // the code the invoice printer's probe checks (0: 22)
    {.name = "serialInvoiceCheckCode", .string = "4", .pos = 5, .len = 2, .kind = Kind::Number, .max = 99},
    // the checkout probes whether the invoice printer is on
    {.name = "serialInvoiceProbe", .string = "4", .pos = 7},
    // a three-part invoice printer is connected
    {.name = "triplicateInvoicePrinter", .string = "4", .pos = 16},
    // how the three-part printer is connected: '0' LPT, '1' COM
    {.name = "triplicateInvoiceViaCom", .string = "4", .pos = 57, .kind = Kind::Choice},
    // two-part invoices with tax included may show the tax (three-part printer)
    {.name = "triplicateTaxShown", .string = "4", .pos = 58},
    // invoice lines per page
    {.name = "invoiceLinesPerPage", .string = "4", .pos = 59, .len = 2, .kind = Kind::Number, .max = 0},
    // invoices print the shop's own block
    {.name = "invoiceStoreBlock", .string = "4", .pos = 61},
    // a cash drawer is connected
    {.name = "drawerConnected", .string = "4", .pos = 62},
    // its serial port
    {.name = "drawerPort", .string = "4", .pos = 63, .len = 2, .kind = Kind::Number, .max = 99},
    // the drawer hangs on the receipt printer (USB)
    {.name = "drawerViaReceiptPrinter", .string = "4", .pos = 65},
    // printing a receipt at checkout opens the drawer
    {.name = "drawerAfterReceipt", .string = "4", .pos = 66},
    // a pole display is connected
    {.name = "poleConnected", .string = "4", .pos = 67},
    // its serial port
    {.name = "polePort", .string = "4", .pos = 68, .len = 2, .kind = Kind::Number, .max = 99},
    // its model: '0' WD-304, '1' WD-2030
    {.name = "poleModel", .string = "4", .pos = 70, .kind = Kind::Choice},
    // the points tile reads it as its pole display's type '0', '1' or '2'; any other (-1) writes nothing
    {.name = "pointsTilePoleType", .string = "4", .pos = 70, .kind = Kind::Choice, .fallback = -1, .reading = "poleModel"},
    // the pole display's welcome text (its blanks place it on the display)
    {.name = "poleWelcome", .string = "4", .pos = 71, .len = 30, .kind = Kind::Text},
    // receipt printer 1 prints
    {.name = "receiptPrinter1InUse", .string = "4", .pos = 101},
    // receipt printer 1's name
    {.name = "receiptPrinter1", .string = "4", .pos = 102, .len = 40, .kind = Kind::Text},
    // its serial port
    {.name = "receiptPrinter1Port", .string = "4", .pos = 142, .len = 2, .kind = Kind::Number, .max = 99},
    // copies it prints
    {.name = "receiptPrinter1Copies", .string = "4", .pos = 144, .len = 2, .kind = Kind::Number, .max = 0},
    // receipt printer 2 prints
    {.name = "receiptPrinter2InUse", .string = "4", .pos = 146},
    // its name
    {.name = "receiptPrinter2", .string = "4", .pos = 147, .len = 40, .kind = Kind::Text},
    // its serial port
    {.name = "receiptPrinter2Port", .string = "4", .pos = 187, .len = 2, .kind = Kind::Number, .max = 99},
    // copies it prints
    {.name = "receiptPrinter2Copies", .string = "4", .pos = 189, .len = 2, .kind = Kind::Number, .max = 0},
    // receipt printer 3 prints
    {.name = "receiptPrinter3InUse", .string = "4", .pos = 191},
    // its name
    {.name = "receiptPrinter3", .string = "4", .pos = 192, .len = 40, .kind = Kind::Text},
    // its serial port
    {.name = "receiptPrinter3Port", .string = "4", .pos = 232, .len = 2, .kind = Kind::Number, .max = 99},
    // copies it prints (orderTaxFromHeader reads its second place)
    {.name = "receiptPrinter3Copies", .string = "4", .pos = 234, .len = 2, .kind = Kind::Number, .max = 0},
    // receipt printer 4 prints
    {.name = "receiptPrinter4InUse", .string = "4", .pos = 236},
    // its name
    {.name = "receiptPrinter4", .string = "4", .pos = 237, .len = 40, .kind = Kind::Text},
    // its serial port
    {.name = "receiptPrinter4Port", .string = "4", .pos = 277, .len = 2, .kind = Kind::Number, .max = 99},
    // copies it prints
    {.name = "receiptPrinter4Copies", .string = "4", .pos = 279, .len = 2, .kind = Kind::Number, .max = 0},
    // labels are printed
    {.name = "labelPrinterInUse", .string = "4", .pos = 281},
    // the label printer's name
    {.name = "labelPrinterName", .string = "4", .pos = 282, .len = 40, .kind = Kind::Text},
    // check-ins print an entry slip
    {.name = "entrySlips", .string = "4", .pos = 322},
    // the entry-slip printer's name
    {.name = "entrySlipPrinter", .string = "4", .pos = 323, .len = 40, .kind = Kind::Text},
    // receipt printers 1 to 4 print the small layout
    {.name = "receiptPrinter1Small", .string = "4", .pos = 363},
    // ...
    {.name = "receiptPrinter2Small", .string = "4", .pos = 364},
    // ...
    {.name = "receiptPrinter3Small", .string = "4", .pos = 365},
    // ...
    {.name = "receiptPrinter4Small", .string = "4", .pos = 366},
    // entry slips in the small layout
    {.name = "entrySlipSmall", .string = "4", .pos = 367},
    // looking a member up at the desk minds the validity: '0' no, '1' warns, '2' (and any other
    // character) refuses
    {.name = "memberValidityCheck", .string = "4", .pos = 368, .kind = Kind::Choice, .fallback = 2},
    // member check-ins print an entry slip
    {.name = "memberCheckinSlip", .string = "4", .pos = 369},
    // the goods a member check-in takes by default
    {.name = "memberEntryItem", .string = "4", .pos = 370, .len = 10, .kind = Kind::Text},
    // checkout renews the member's validity by the item's valid days
    {.name = "validityByItem", .string = "4", .pos = 380},
    // what the desk looks a member up by: '0' card, '1' member number, '2' tax number, '3' phone, '4' address, '5' item
    {.name = "memberLookupDefault", .string = "4", .pos = 381, .kind = Kind::Choice, .fallback = -1},
    // the exit desk looks up by: '0' batch number, '1' member card
    {.name = "exitByCard", .string = "4", .pos = 382},
    // a finished check-in clears the desk and the second screen
    {.name = "checkinClearsDesk", .string = "4", .pos = 383},
    // a member check-in may repeat: '0' yes, '1' no
    {.name = "oneOpenVisit", .string = "4", .pos = 384},
    // the desk's price: '0' list, '1' dealer, '2' goods discount, '3' member discount
    {.name = "deskPriceDefault", .string = "4", .pos = 385, .kind = Kind::Choice},
    // the names of dealer price levels 1 to 5
    {.name = "dealerLevel1Name", .string = "4", .pos = 386, .len = 2, .kind = Kind::Text},
    // ...
    {.name = "dealerLevel2Name", .string = "4", .pos = 388, .len = 2, .kind = Kind::Text},
    // ...
    {.name = "dealerLevel3Name", .string = "4", .pos = 390, .len = 2, .kind = Kind::Text},
    // ...
    {.name = "dealerLevel4Name", .string = "4", .pos = 392, .len = 2, .kind = Kind::Text},
    // ...
    {.name = "dealerLevel5Name", .string = "4", .pos = 394, .len = 2, .kind = Kind::Text},
    // days back the inside and exit lists read
    {.name = "insideDays", .string = "4", .pos = 396, .len = 2, .kind = Kind::Number, .max = 0},
    // '!' the inside and exit lists read the days of insideDays, else the business day
    {.name = "insideByDays", .string = "4", .pos = 398, .on = '!'},
    // overtime of goods whose unit hours are 0 is charged by the minute
    {.name = "overtimeZeroUnitByMinute", .string = "4", .pos = 399},
    // the change record is kept
    {.name = "changeLog", .string = "4", .pos = 400},
    // ---- string 5
    // the invoice wizard: paper invoices are printed ('2', which no window stores, binds the caller-ID device at start)
    {.name = "invoiceWizard", .string = "5", .pos = 1},
    // the attendance wizard ('0' off, as the main menu reads it)
    {.name = "attendanceWizard", .string = "5", .pos = 2, .off = '0'},
    // the ticket wizard
    {.name = "ticketWizard", .string = "5", .pos = 3},
    // ticket numbers: '0' serial numbers, '1' typed
    {.name = "ticketNumbersSerial", .string = "5", .pos = 4, .on = '0'},
    // the head character of ticket numbers
    {.name = "ticketNumberHead", .string = "5", .pos = 5, .kind = Kind::Text},
    // the cash-book wizard
    {.name = "cashBookWizard", .string = "5", .pos = 6},
    // the cash-book detail counts the front desk's takings
    {.name = "cashBookCountsDesk", .string = "5", .pos = 7},
    // the account the front desk's takings are booked to
    {.name = "cashBookDeskAccount", .string = "5", .pos = 8, .len = 10, .kind = Kind::Text},
    // the front desk's takings counted: cash
    {.name = "cashBookDeskCash", .string = "5", .pos = 18},
    // ... gift vouchers
    {.name = "cashBookDeskVouchers", .string = "5", .pos = 19},
    // ... cards
    {.name = "cashBookDeskCards", .string = "5", .pos = 20},
    // ... other one
    {.name = "cashBookDeskOther1", .string = "5", .pos = 21},
    // ... other two
    {.name = "cashBookDeskOther2", .string = "5", .pos = 22},
    // ... other three
    {.name = "cashBookDeskOther3", .string = "5", .pos = 23},
    // cash-book voucher numbers: '0' serial, '1' own
    {.name = "cashVoucherNumbersOwn", .string = "5", .pos = 24},
    // the head character of cash-book voucher numbers
    {.name = "cashVoucherNumberHead", .string = "5", .pos = 25, .kind = Kind::Text},
    // tickets sold at checkout: '0' typed in, '1' numbered by the system
    {.name = "ticketsMadeAtCheckout", .string = "5", .pos = 26},
    // checkout prints the tickets at once
    {.name = "ticketsPrintedAtCheckout", .string = "5", .pos = 27},
    // the ticket printer's name
    {.name = "ticketPrinter", .string = "5", .pos = 28, .len = 40, .kind = Kind::Text},
    // the purchasing wizard
    {.name = "purchaseWizard", .string = "5", .pos = 68},
    // purchases: the tax may be typed
    {.name = "purchaseTaxTyped", .string = "5", .pos = 69},
    // purchase prices default to: '0' the average cost, '1' the last purchase price
    {.name = "purchaseLastPrice", .string = "5", .pos = 70},
    // editing or deleting a purchase restores the moving average cost
    {.name = "purchaseRestoresCost", .string = "5", .pos = 71},
    // purchase lines match goods: '0' as usual, '1' by barcode
    {.name = "purchaseByBarcode", .string = "5", .pos = 72},
    // the home currency
    {.name = "purchaseCurrency", .string = "5", .pos = 73, .len = 3, .kind = Kind::Text},
    // purchase numbers: '0' serial, '1' own, '2' by date, '3' by month
    {.name = "purchaseNumbering", .string = "5", .pos = 76, .kind = Kind::Choice},
    // the head character of purchase numbers
    {.name = "purchaseNumberHead", .string = "5", .pos = 77, .kind = Kind::Text},
    // the consignment wizard
    {.name = "consignWizard", .string = "5", .pos = 78},
    // consignment numbers: '0' serial numbers, '1' own
    {.name = "consignNumbersSerial", .string = "5", .pos = 79, .on = '0'},
    // the head character of consignment numbers
    {.name = "consignNumberHead", .string = "5", .pos = 80, .kind = Kind::Text},
    // draw-off numbers: '0' serial numbers, '1' own
    {.name = "drawNumbersSerial", .string = "5", .pos = 81, .on = '0'},
    // the head character of draw-off numbers
    {.name = "drawNumberHead", .string = "5", .pos = 82, .kind = Kind::Text},
    // the points wizard
    {.name = "pointsWizard", .string = "5", .pos = 83},
    // points added: '0' typed, '1' computed
    {.name = "pointsAdded", .string = "5", .pos = 84, .kind = Kind::Choice},
    // points computed by: '0' the standard rule, '1' goods points, '2' a formula
    {.name = "pointsBasis", .string = "5", .pos = 85, .kind = Kind::Choice},
    // points computed on: '0' the amount received, '1' the goods amount
    {.name = "pointsAmount", .string = "5", .pos = 86, .kind = Kind::Choice},
    // the standard rule: so many dollars ...
    {.name = "pointsPerDollars", .string = "5", .pos = 87, .len = 5, .kind = Kind::Decimal},
    // ... earn so many points
    {.name = "pointsForDollars", .string = "5", .pos = 92, .len = 5, .kind = Kind::Decimal},
    // points redeemed: '0' typed, '1' converted at checkout, '2' goods points
    {.name = "pointsRedeemed", .string = "5", .pos = 97, .kind = Kind::Choice},
    // redemption: so many points ...
    {.name = "redeemPoints", .string = "5", .pos = 98, .len = 5, .kind = Kind::Decimal},
    // ... make so many dollars
    {.name = "redeemDollars", .string = "5", .pos = 103, .len = 5, .kind = Kind::Decimal},
    // goods points short at the desk: '0' no notice, '1' refuses, '2' warns
    {.name = "pointsShortNotice", .string = "5", .pos = 108, .kind = Kind::Choice},
    // the amount points are earned on leaves out: cash
    {.name = "pointsLeaveOutCash", .string = "5", .pos = 109},
    // ... gift vouchers
    {.name = "pointsLeaveOutVouchers", .string = "5", .pos = 110},
    // ... cards
    {.name = "pointsLeaveOutCards", .string = "5", .pos = 111},
    // ... other one
    {.name = "pointsLeaveOutOther1", .string = "5", .pos = 112},
    // ... other two
    {.name = "pointsLeaveOutOther2", .string = "5", .pos = 113},
    // ... other three
    {.name = "pointsLeaveOutOther3", .string = "5", .pos = 114},
    // the points discount may be typed ('0' locked)
    {.name = "pointsDiscountTyped", .string = "5", .pos = 115},
    // the points keypad proposes the points ('0')
    {.name = "pointsPrefill", .string = "5", .pos = 117, .on = '0'},
    // points documents: '0' serial numbers, '1' typed
    {.name = "pointDocumentsSerial", .string = "5", .pos = 118, .on = '0'},
    // the head character of points documents
    {.name = "pointDocumentHead", .string = "5", .pos = 119, .kind = Kind::Text},
    // the prepayment wizard
    {.name = "prepayWizard", .string = "5", .pos = 120},
    // a prepayment write-off at the desk is left out of the invoice
    {.name = "prepayOffInvoice", .string = "5", .pos = 121},
    // the write-off box starts with: '0' nothing, '1' the member's balance, '2' the total due
    {.name = "prepayPrefill", .string = "5", .pos = 122, .kind = Kind::Choice},
    // the item name of prepayment invoices
    {.name = "prepayInvoiceItem", .string = "5", .pos = 123, .len = 24, .kind = Kind::Text},
    // the top-up bonus: '0' typed, '1' a share of the amount
    {.name = "prepayBonusByRate", .string = "5", .pos = 148},
    // the share, per cent
    {.name = "prepayBonusRate", .string = "5", .pos = 149, .len = 5, .kind = Kind::Decimal},
    // prepayment numbers: '0' serial, '1' typed, '2' short code
    {.name = "prepayNumbering", .string = "5", .pos = 154, .kind = Kind::Choice},
    // the head character of prepayment numbers
    {.name = "prepayNumberHead", .string = "5", .pos = 155, .kind = Kind::Text},
    // the short code of prepayment numbers
    {.name = "prepayShortCode", .string = "5", .pos = 156, .len = 2, .kind = Kind::Text},
    // the lending wizard
    {.name = "loanWizard", .string = "5", .pos = 158},
    // loan numbers: '0' serial numbers, '1' typed
    {.name = "loanNumbersSerial", .string = "5", .pos = 159, .on = '0'},
    // the head character of loan numbers
    {.name = "loanNumberHead", .string = "5", .pos = 160, .kind = Kind::Text},
    // the gross-profit analysis wizard
    {.name = "profitWizard", .string = "5", .pos = 161},
    // the venue rental wizard
    {.name = "venueWizard", .string = "5", .pos = 162},
    // venue booking numbers: '0' serial numbers, '1' typed
    {.name = "venueBookingNumbersSerial", .string = "5", .pos = 163, .on = '0'},
    // the head character of venue booking numbers
    {.name = "venueBookingNumberHead", .string = "5", .pos = 164, .kind = Kind::Text},
    // the overnight wizard
    {.name = "overnightWizard", .string = "5", .pos = 165},
    // business hours run past midnight
    {.name = "overnightHours", .string = "5", .pos = 166},
    // the hours after midnight belong to: '0' that day, '1' the day before; any other character
    // (-1) moves no date
    {.name = "overnightNextDay", .string = "5", .pos = 167, .kind = Kind::Choice, .fallback = -1},
    // the time (hh:mm) the business day ends
    {.name = "overnightCutoff", .string = "5", .pos = 168, .len = 5, .kind = Kind::Text},
    // the member import wizard
    {.name = "memberImportWizard", .string = "5", .pos = 173},
    // the reminder wizard: the reminder window opens after each login
    {.name = "reminderWizard", .string = "5", .pos = 174},
    // days before a member's validity ends that the reminder lists
    {.name = "reminderValidityDays", .string = "5", .pos = 175, .len = 3, .kind = Kind::Number, .max = 999},
    // the dual-screen wizard
    {.name = "secondScreenWizard", .string = "5", .pos = 178},
    // the second screen is used ('0' yes, '1' no)
    {.name = "secondScreenInUse", .string = "5", .pos = 179, .on = '0'},
    // the customer display window: width
    {.name = "secondScreenWidth", .string = "5", .pos = 180, .len = 5, .kind = Kind::Number, .max = 0},
    // height
    {.name = "secondScreenHeight", .string = "5", .pos = 185, .len = 5, .kind = Kind::Number, .max = 0},
    // top
    {.name = "secondScreenTop", .string = "5", .pos = 190, .len = 5, .kind = Kind::Number, .max = 0},
    // left
    {.name = "secondScreenLeft", .string = "5", .pos = 195, .len = 5, .kind = Kind::Number, .max = 0},
    // the picture file the customer display shows
    {.name = "secondScreenPicture", .string = "5", .pos = 200, .len = 30, .kind = Kind::Text},
    // how the customer display fits a photo: '0' cropped, '1' in proportion, '2' filled
    {.name = "secondScreenPhotoFit", .string = "5", .pos = 230, .kind = Kind::Choice},
    // seconds between the customer display's refreshes
    {.name = "secondScreenRefresh", .string = "5", .pos = 231, .len = 5, .kind = Kind::Decimal},
    // lines the customer display shows at most
    {.name = "secondScreenLines", .string = "5", .pos = 236, .len = 2, .kind = Kind::Number, .max = 0},
    // the customer display shows the member
    {.name = "secondScreenMember", .string = "5", .pos = 238},
    // the camera wizard
    {.name = "cameraWizard", .string = "5", .pos = 239},
    // the folder member photos are stored in
    {.name = "photoFolder", .string = "5", .pos = 240, .len = 60, .kind = Kind::Text},
    // photo file names: '0' the member number, '1' with the date taken
    {.name = "photoNameDated", .string = "5", .pos = 300, .off = '0'},
    // the member photo on the customer display: '0' the standard size, '1' its own
    {.name = "secondScreenPhotoSized", .string = "5", .pos = 301},
    // its width
    {.name = "secondScreenPhotoWidth", .string = "5", .pos = 302, .len = 5, .kind = Kind::Number, .max = 0},
    // its height
    {.name = "secondScreenPhotoHeight", .string = "5", .pos = 307, .len = 5, .kind = Kind::Number, .max = 0},
    // '!': a top-up works out the member's validity
    {.name = "prepayValidity", .string = "5", .pos = 312, .on = '!'},
    // the days it adds
    {.name = "prepayValidityDays", .string = "5", .pos = 313, .len = 3, .kind = Kind::Number, .max = 0},
    // the rights wizard ('0' off)
    {.name = "rightsWizard", .string = "5", .pos = 316, .off = '0'},
    // the leave wizard
    {.name = "leaveWizard", .string = "5", .pos = 317},
    // leave numbers: '0' serial numbers, '1' own
    {.name = "leaveNumbersSerial", .string = "5", .pos = 318, .on = '0'},
    // the head character of leave numbers
    {.name = "leaveNumberHead", .string = "5", .pos = 319, .kind = Kind::Text},
    // the entry wizard
    {.name = "entryWizard", .string = "5", .pos = 320},
    // the screen size: '0' automatic, '1' 1366 × 768, '2' 1280 × 800, '3' 1024 × 768
    {.name = "screenSize", .string = "5", .pos = 321, .kind = Kind::Choice},
    // the system runs in a window with a title bar
    {.name = "windowed", .string = "5", .pos = 322},
    // the picture of the cashier's screen
    {.name = "screenPicture", .string = "5", .pos = 323, .len = 50, .kind = Kind::Text},
    // the booking wizard
    {.name = "bookingWizard", .string = "5", .pos = 373},
    // member booking numbers: '0' serial numbers, '1' own
    {.name = "memberBookingNumbersSerial", .string = "5", .pos = 374, .on = '0'},
    // the head character of member booking numbers
    {.name = "memberBookingNumberHead", .string = "5", .pos = 375, .kind = Kind::Text},
    // the timed price list wizard
    {.name = "timedPriceWizard", .string = "5", .pos = 376},
    // the camera connection: '0' version 1, '1' version 2
    {.name = "cameraVersion1", .string = "5", .pos = 377, .on = '0'},
    // the desk-status wizard
    {.name = "deskWizard", .string = "5", .pos = 378},
    // seats per desk
    {.name = "seatsPerDesk", .string = "5", .pos = 379, .len = 2, .kind = Kind::Number, .max = 10},
    // the e-invoice provider link: seller id (written by the provider link, no window shows it)
    {.name = "einvoiceSellerId", .string = "5", .pos = 381, .len = 10, .kind = Kind::Text},
    // the provider link: POS id
    {.name = "einvoicePosId", .string = "5", .pos = 391, .len = 10, .kind = Kind::Text},
    // ---- string 6
    // the e-invoice wizard
    {.name = "einvoiceWizard", .string = "6", .pos = 1},
    // invoices print: '0' the classic way, '1' in the e-invoice format
    {.name = "einvoiceFormat", .string = "6", .pos = 2},
    // the AES key of the e-invoice QR codes
    {.name = "einvoiceQrKey", .string = "6", .pos = 3, .len = 50, .kind = Kind::Text},
    // the e-invoice printer's name
    {.name = "einvoicePrinter", .string = "6", .pos = 53, .len = 40, .kind = Kind::Text},
    // e-invoices print their lines
    {.name = "einvoiceLines", .string = "6", .pos = 93},
    // the drawer hangs on the e-invoice printer (USB)
    {.name = "drawerViaEinvoicePrinter", .string = "6", .pos = 94},
    // the e-invoice printer's model: '0' standard, '1' own
    {.name = "einvoicePrinterCustom", .string = "6", .pos = 95, .off = '0'},
    // decimals of unit prices worked back from two-part tax
    {.name = "invoicePriceDecimals", .string = "6", .pos = 96, .kind = Kind::Digit, .max = 4},
    // the e-invoice transfer wizard
    {.name = "einvoiceUploadWizard", .string = "6", .pos = 97},
    // e-invoices go up: '0' to the government platform, '1' through the web provider, '2' the second provider
    {.name = "einvoiceRoute", .string = "6", .pos = 98, .kind = Kind::Choice},
    // the e-invoice upload address
    {.name = "einvoiceAddress", .string = "6", .pos = 99, .len = 50, .kind = Kind::Text},
    // export folder: issued invoices (C0401)
    {.name = "einvoiceIssueFolder", .string = "6", .pos = 149, .len = 40, .kind = Kind::Text},
    // export folder: voided invoices (C0501)
    {.name = "einvoiceVoidFolder", .string = "6", .pos = 189, .len = 40, .kind = Kind::Text},
    // the provider link: the production environment
    {.name = "einvoiceProduction", .string = "6", .pos = 229},
    // the provider link: POS serial
    {.name = "einvoicePosSn", .string = "6", .pos = 230, .len = 30, .kind = Kind::Text},
    // through a provider the invoice numbers may be typed
    {.name = "einvoiceNumbersTyped", .string = "6", .pos = 260},
    // export folder: blank tracks (E0402)
    {.name = "einvoiceBlankFolder", .string = "6", .pos = 271, .len = 60, .kind = Kind::Text},
    // the short code of sale numbers
    {.name = "einvoiceShortCode", .string = "6", .pos = 331, .len = 2, .kind = Kind::Text},
    // the process tile raises the goods' existing line
    {.name = "processTileMerge", .string = "6", .pos = 333},
    // in server mode goods tiles offer the pack choice
    {.name = "serverTilePacks", .string = "6", .pos = 348},
    // the process tile prices a new line by: '0' to '3'
    {.name = "processTilePriceMode", .string = "6", .pos = 352, .kind = Kind::Choice},
    // the process tile sums the taxable amount line by line
    {.name = "processTileTaxByLine", .string = "6", .pos = 351},
    // the SQL-aware goods tile's pole display: its kind '0', '1' or '2' (another writes nothing)
    {.name = "sqlTilePoleKind", .string = "6", .pos = 376, .kind = Kind::Choice, .fallback = -1},
    // its text: '0' name and amounts, '2' the eight-digit display, others price and total lines
    {.name = "sqlTilePoleText", .string = "6", .pos = 377, .kind = Kind::Choice, .fallback = 1},
    // its width in bytes (0: 30)
    {.name = "sqlTilePoleWidth", .string = "6", .pos = 378, .len = 2, .kind = Kind::Number, .max = 99},
    // the goods tile's pole display: its kind '0', '1' or '2' (another writes nothing)
    {.name = "goodsTilePoleKind", .string = "6", .pos = 380, .kind = Kind::Choice, .fallback = -1},
    // its text, as sqlTilePoleText
    {.name = "goodsTilePoleText", .string = "6", .pos = 381, .kind = Kind::Choice, .fallback = 1},
    // its width in bytes (0: 30)
    {.name = "goodsTilePoleWidth", .string = "6", .pos = 382, .len = 2, .kind = Kind::Number, .max = 99},
    // ---- string 7
    // the upload wizard
    {.name = "uploadWizard", .string = "7", .pos = 1},
    // the upload API key
    {.name = "uploadApiKey", .string = "7", .pos = 2, .len = 90, .kind = Kind::Text},
    // the upload encryption key
    {.name = "uploadCryptKey", .string = "7", .pos = 92, .len = 90, .kind = Kind::Text},
    // the upload's department code
    {.name = "uploadDept", .string = "7", .pos = 182, .len = 10, .kind = Kind::Text},
    // the upload's company code
    {.name = "uploadCompany", .string = "7", .pos = 192, .len = 10, .kind = Kind::Text},
    // the upload's clerk code
    {.name = "uploadClerk", .string = "7", .pos = 202, .len = 10, .kind = Kind::Text},
    // upload restrictions: sales are never uploaded
    {.name = "uploadNoSales", .string = "7", .pos = 212},
    // ... purchases
    {.name = "uploadNoPurchases", .string = "7", .pos = 213},
    // ... customers
    {.name = "uploadNoMembers", .string = "7", .pos = 214},
    // ... goods
    {.name = "uploadNoGoods", .string = "7", .pos = 215},
    // ... suppliers
    {.name = "uploadNoSuppliers", .string = "7", .pos = 216},
    // ... shifts
    {.name = "uploadNoShifts", .string = "7", .pos = 217},
    // ... warehouses
    {.name = "uploadNoWarehouses", .string = "7", .pos = 218},
    // ... staff
    {.name = "uploadNoStaff", .string = "7", .pos = 219},
    // ... stock by warehouse
    {.name = "uploadNoBranchStock", .string = "7", .pos = 220},
    // uploaded rows: '0' replace, '1' are skipped when present
    {.name = "uploadMode", .string = "7", .pos = 221, .kind = Kind::Choice},
    // sales upload their voided rows: '0' yes, '1' no
    {.name = "uploadVoided", .string = "7", .pos = 222, .kind = Kind::Choice},
    // the back office linked
    {.name = "uploadBackOffice", .string = "7", .pos = 223, .kind = Kind::Choice},
    // the company code uploaded: '0' the default, '1' uploadCompany
    {.name = "uploadCompanyOwn", .string = "7", .pos = 224},
    // uploaded unit costs: '0' the document's, '1' the average, '2' the standard cost
    {.name = "uploadCostRule", .string = "7", .pos = 225, .kind = Kind::Choice},
    // uploads date by: '0' the sale, '1' the change
    {.name = "uploadByChangeDate", .string = "7", .pos = 226, .off = '0'},
    // leaving the system uploads
    {.name = "uploadAtExit", .string = "7", .pos = 227},
    // the goods tile opens the line's edit after a press
    {.name = "goodsTileLineEdit", .string = "7", .pos = 255},
    // the table's service charge
    {.name = "tableServiceCharge", .string = "7", .pos = 258, .len = 5, .kind = Kind::Decimal},
    // group tiles warn of low stock
    {.name = "groupTileLowStock", .string = "7", .pos = 310},
    // the shift keypad: '0' class2, other values class3
    {.name = "shiftKeypadClass3", .string = "7", .pos = 323, .off = '0'},
    // table buttons show the amount
    {.name = "tableShowsAmount", .string = "7", .pos = 340},
    // table buttons: '0' the compact form
    {.name = "tableButtonCompact", .string = "7", .pos = 350, .on = '0'},
    // the order pole display's layout: '0' single, '1' double width, '2' double with a long first line
    {.name = "orderPoleLayout", .string = "7", .pos = 367, .kind = Kind::Choice},
    // ---- string 8
    // the download wizard
    {.name = "downloadWizard", .string = "8", .pos = 1},
    // the download API key
    {.name = "downloadApiKey", .string = "8", .pos = 2, .len = 90, .kind = Kind::Text},
    // the download encryption key
    {.name = "downloadCryptKey", .string = "8", .pos = 92, .len = 90, .kind = Kind::Text},
    // the download's department code
    {.name = "downloadDept", .string = "8", .pos = 182, .len = 10, .kind = Kind::Text},
    // the download's company code
    {.name = "downloadCompany", .string = "8", .pos = 192, .len = 10, .kind = Kind::Text},
    // rows per download batch
    {.name = "downloadBatch", .string = "8", .pos = 212, .len = 3, .kind = Kind::Number, .max = 0},
    // downloaded rows: '0' replace, '1' skipped, '2' updated
    {.name = "downloadMode", .string = "8", .pos = 215, .kind = Kind::Choice},
    // the back office linked
    {.name = "downloadBackOffice", .string = "8", .pos = 216, .kind = Kind::Choice},
    // download restrictions: customers are never downloaded
    {.name = "downloadNoCustomers", .string = "8", .pos = 217},
    // ... goods
    {.name = "downloadNoGoods", .string = "8", .pos = 218},
    // ... suppliers
    {.name = "downloadNoSuppliers", .string = "8", .pos = 219},
    // ... shifts
    {.name = "downloadNoShifts", .string = "8", .pos = 220},
    // ... warehouses
    {.name = "downloadNoWarehouses", .string = "8", .pos = 221},
    // ... staff
    {.name = "downloadNoStaff", .string = "8", .pos = 222},
    // customers, goods and suppliers downloaded are filtered by company
    {.name = "downloadCompanyFilter", .string = "8", .pos = 223},
    // the download offers category filters
    {.name = "downloadCategories", .string = "8", .pos = 224},
    // orders take the member's discount rate
    {.name = "memberDiscountOrders", .string = "8", .pos = 317},
    // tables: the first warning's share of the allowed time, per cent (0: 80)
    {.name = "firstWarningShare", .string = "8", .pos = 358, .len = 2, .kind = Kind::Number, .max = 0},
    // the second warning's share (0: never)
    {.name = "secondWarningShare", .string = "8", .pos = 360, .len = 2, .kind = Kind::Number, .max = 0},
    // orders apply timed sales
    {.name = "timedSales", .string = "8", .pos = 362},
    // ... timed promotions
    {.name = "timedPromotions", .string = "8", .pos = 363},
    // ... quantity promotions
    {.name = "quantityPromotions", .string = "8", .pos = 364},
    // ... amount thresholds
    {.name = "thresholdPromotions", .string = "8", .pos = 365},
    // ... combination promotions
    {.name = "combinationPromotions", .string = "8", .pos = 366},
    // '0': a table opens the shift keypad
    {.name = "shiftKeypadAtOpen", .string = "8", .pos = 369, .on = '0'},
    // the second screen lists the order's lines
    {.name = "orderScreenLines", .string = "8", .pos = 390},
    // the order pole display's model: '0' text, '1' price and total, '2' (and any other character)
    // the second serial control
    {.name = "orderPoleModel", .string = "8", .pos = 396, .kind = Kind::Choice, .fallback = 2},
    // its width (0: 30)
    {.name = "orderPoleWidth", .string = "8", .pos = 397, .len = 2, .kind = Kind::Number, .max = 0},
    // ---- places of the goods tiles and the ordering screens' own (the advanced settings' pages
    // 商品按鈕 and 製程點餐 show them)
    // the SQL-aware goods tile prices a new line by: '0' to '5' (list, dealer, goods discount,
    // member discount, the member's price list, the last price)
    {.name = "sqlTilePriceMode", .string = "4", .pos = 401, .kind = Kind::Choice},
    // the SQL-aware goods tile writes the pole display
    {.name = "sqlTilePole", .string = "4", .pos = 402},
    // the SQL-aware goods tile opens the line's quantity and price edit after a press
    {.name = "sqlTileLineEdit", .string = "4", .pos = 403},
    // the points tile's eight-digit display: '1' the total, otherwise the line amount
    {.name = "pointsTilePoleTotal", .string = "4", .pos = 404},
    // ordering: '!' takes the tax rate from the sale's own rate, else 5 per cent
    {.name = "orderTaxFromHeader", .string = "4", .pos = 405, .on = '!'},
    // goods tiles cut combined barcodes into goods code, price and remark, where and how long each
    {.name = "combinedBarcodes", .string = "5", .pos = 401},
    {.name = "combinedGoodsFrom", .string = "5", .pos = 402, .len = 2, .kind = Kind::Number, .max = 0},
    {.name = "combinedGoodsLength", .string = "5", .pos = 404, .len = 2, .kind = Kind::Number, .max = 0},
    {.name = "combinedPriceFrom", .string = "5", .pos = 406, .len = 2, .kind = Kind::Number, .max = 0},
    {.name = "combinedPriceLength", .string = "5", .pos = 408, .len = 2, .kind = Kind::Number, .max = 0},
    {.name = "combinedRemarkFrom", .string = "5", .pos = 410, .len = 2, .kind = Kind::Number, .max = 0},
    {.name = "combinedRemarkLength", .string = "5", .pos = 412, .len = 2, .kind = Kind::Number, .max = 0},
    // goods tiles copy the goods' commission shares onto a line: local mode with both switches,
    // server mode with its two
    {.name = "localShares", .string = "5", .pos = 414},
    {.name = "localSharesToo", .string = "5", .pos = 415},
    {.name = "serverShares", .string = "5", .pos = 416},
    {.name = "serverSharesToo", .string = "5", .pos = 417},
    // the tare tile shows on the eight-digit display while the invoice module is on
    {.name = "scaleTileInvoice", .string = "5", .pos = 418},
    // in server mode the tax tile asks the head count of goods flagged for it
    {.name = "serverHeadCount", .string = "5", .pos = 419},
    // the transaction detail query shows its member box ('1'; hidden otherwise, as on a new site)
    {.name = "memberBoxShown", .string = "5", .pos = 420},
    // the goods tile: '0' the pole display, other values the second screen ('1' with its lines by
    // goodsTileScreenLines; a blank or other character reads 2, the second screen without them)
    {.name = "goodsTileSecondScreen", .string = "6", .pos = 334, .kind = Kind::Choice, .fallback = 2},
    // with goodsTileSecondScreen '1', the second screen lists the lines
    {.name = "goodsTileScreenLines", .string = "6", .pos = 335},
    // plain, people-count and group tiles price a new line by: '0' to '3'; open the line's edit
    // after a press; raise the goods' existing line; cost '1' the standard cost, else the average;
    // sum the taxable amount line by line; write the customer display (with plainTileHandover '0')
    {.name = "plainTilePriceMode", .string = "6", .pos = 336, .kind = Kind::Choice},
    {.name = "plainTileLineEdit", .string = "6", .pos = 337},
    {.name = "plainTileMerge", .string = "6", .pos = 338},
    {.name = "plainTileStandardCost", .string = "6", .pos = 339},
    {.name = "plainTileTaxByLine", .string = "6", .pos = 340},
    {.name = "plainTileDisplay", .string = "6", .pos = 341},
    {.name = "plainTileHandover", .string = "6", .pos = 342, .on = '0'},
    // the process tile writes the pole display, its text '0' 30 full-width places, other values
    // price and total lines; it opens the line's edit after a press
    {.name = "processTilePole", .string = "6", .pos = 343},
    {.name = "processTilePoleText", .string = "6", .pos = 344, .on = '0'},
    {.name = "processTileLineEdit", .string = "6", .pos = 345},
    // the rental tile writes the pole display: '0' 30 places, '1' price and total lines, '2' the
    // eight-digit display
    {.name = "rentalTilePole", .string = "6", .pos = 346},
    {.name = "rentalTilePoleKind", .string = "6", .pos = 347, .kind = Kind::Choice, .fallback = -1},
    // the rental tile opens the line's edit after a press
    {.name = "rentalTileLineEdit", .string = "6", .pos = 349},
    // the group tile: the goods of the promotion's discount line
    {.name = "groupTileDiscountItem", .string = "6", .pos = 353, .len = 20, .kind = Kind::Text},
    // the process tile's form: '0' prbom1, other values prbom1k
    {.name = "processTilePlainForm", .string = "7", .pos = 228, .on = '0'},
    // goods tiles offer the pack choice
    {.name = "localTilePacks", .string = "7", .pos = 229},
    // assembled goods expand into components
    {.name = "assembledGoods", .string = "7", .pos = 230},
    // picture buttons keep their colours, back colour, text colour and font ('0' drops them)
    {.name = "pictureColours", .string = "8", .pos = 227, .off = '0'},
    {.name = "pictureBackColour", .string = "8", .pos = 228, .off = '0'},
    {.name = "pictureFont", .string = "8", .pos = 229, .off = '0'},
    // '!': orders price by the delivery price
    {.name = "deliveryPrice", .string = "8", .pos = 399, .on = '!'},
    // ---- the main menu's readings of the module switches: a module's tiles open unless its switch
    // holds '0' (a blank too), where the module's own windows take it as on only at '1'
    {.name = "menuTicket", .string = "5", .pos = 3, .off = '0', .reading = "ticketWizard"},
    {.name = "menuCashBook", .string = "5", .pos = 6, .off = '0', .reading = "cashBookWizard"},
    {.name = "menuPurchase", .string = "5", .pos = 68, .off = '0', .reading = "purchaseWizard"},
    {.name = "menuConsign", .string = "5", .pos = 78, .off = '0', .reading = "consignWizard"},
    {.name = "menuPoints", .string = "5", .pos = 83, .off = '0', .reading = "pointsWizard"},
    {.name = "menuPrepay", .string = "5", .pos = 120, .off = '0', .reading = "prepayWizard"},
    {.name = "menuLoan", .string = "5", .pos = 158, .off = '0', .reading = "loanWizard"},
    {.name = "menuProfit", .string = "5", .pos = 161, .off = '0', .reading = "profitWizard"},
    {.name = "menuVenue", .string = "5", .pos = 162, .off = '0', .reading = "venueWizard"},
    {.name = "menuMemberImport", .string = "5", .pos = 173, .off = '0', .reading = "memberImportWizard"},
    {.name = "menuLeave", .string = "5", .pos = 317, .off = '0', .reading = "leaveWizard"},
    {.name = "menuBooking", .string = "5", .pos = 373, .off = '0', .reading = "bookingWizard"},
    {.name = "menuDesk", .string = "5", .pos = 378, .off = '0', .reading = "deskWizard"},
    {.name = "menuEinvoice", .string = "6", .pos = 1, .off = '0', .reading = "einvoiceWizard"},
    {.name = "menuEinvoiceUpload", .string = "6", .pos = 97, .off = '0', .reading = "einvoiceUploadWizard"},
    {.name = "menuUpload", .string = "7", .pos = 1, .off = '0', .reading = "uploadWizard"},
    {.name = "menuDownload", .string = "8", .pos = 1, .off = '0', .reading = "downloadWizard"},
});
// clang-format on

inline constexpr Switch serialInvoicePrinter = pick<Kind::Switch>(kAdvanced, "serialInvoicePrinter");
inline constexpr Number serialInvoicePort = pick<Kind::Number>(kAdvanced, "serialInvoicePort");
inline constexpr Choice serialInvoiceModel = pick<Kind::Choice>(kAdvanced, "serialInvoiceModel");
inline constexpr Number serialInvoiceCheckCode = pick<Kind::Number>(kAdvanced, "serialInvoiceCheckCode");
inline constexpr Switch serialInvoiceProbe = pick<Kind::Switch>(kAdvanced, "serialInvoiceProbe");
inline constexpr Switch triplicateInvoicePrinter = pick<Kind::Switch>(kAdvanced, "triplicateInvoicePrinter");
inline constexpr Choice triplicateInvoiceViaCom = pick<Kind::Choice>(kAdvanced, "triplicateInvoiceViaCom");
inline constexpr Switch triplicateTaxShown = pick<Kind::Switch>(kAdvanced, "triplicateTaxShown");
inline constexpr Number invoiceLinesPerPage = pick<Kind::Number>(kAdvanced, "invoiceLinesPerPage");
inline constexpr Switch invoiceStoreBlock = pick<Kind::Switch>(kAdvanced, "invoiceStoreBlock");
inline constexpr Switch drawerConnected = pick<Kind::Switch>(kAdvanced, "drawerConnected");
inline constexpr Number drawerPort = pick<Kind::Number>(kAdvanced, "drawerPort");
inline constexpr Switch drawerViaReceiptPrinter = pick<Kind::Switch>(kAdvanced, "drawerViaReceiptPrinter");
inline constexpr Switch drawerAfterReceipt = pick<Kind::Switch>(kAdvanced, "drawerAfterReceipt");
inline constexpr Switch poleConnected = pick<Kind::Switch>(kAdvanced, "poleConnected");
inline constexpr Number polePort = pick<Kind::Number>(kAdvanced, "polePort");
inline constexpr Choice poleModel = pick<Kind::Choice>(kAdvanced, "poleModel");
inline constexpr Choice pointsTilePoleType = pick<Kind::Choice>(kAdvanced, "pointsTilePoleType");
inline constexpr Text poleWelcome = pick<Kind::Text>(kAdvanced, "poleWelcome");
inline constexpr Choice sqlTilePriceMode = pick<Kind::Choice>(kAdvanced, "sqlTilePriceMode");
inline constexpr Switch sqlTilePole = pick<Kind::Switch>(kAdvanced, "sqlTilePole");
inline constexpr Switch sqlTileLineEdit = pick<Kind::Switch>(kAdvanced, "sqlTileLineEdit");
inline constexpr Switch receiptPrinter1InUse = pick<Kind::Switch>(kAdvanced, "receiptPrinter1InUse");
inline constexpr Text receiptPrinter1 = pick<Kind::Text>(kAdvanced, "receiptPrinter1");
inline constexpr Number receiptPrinter1Port = pick<Kind::Number>(kAdvanced, "receiptPrinter1Port");
inline constexpr Number receiptPrinter1Copies = pick<Kind::Number>(kAdvanced, "receiptPrinter1Copies");
inline constexpr Switch receiptPrinter2InUse = pick<Kind::Switch>(kAdvanced, "receiptPrinter2InUse");
inline constexpr Text receiptPrinter2 = pick<Kind::Text>(kAdvanced, "receiptPrinter2");
inline constexpr Number receiptPrinter2Port = pick<Kind::Number>(kAdvanced, "receiptPrinter2Port");
inline constexpr Number receiptPrinter2Copies = pick<Kind::Number>(kAdvanced, "receiptPrinter2Copies");
inline constexpr Switch receiptPrinter3InUse = pick<Kind::Switch>(kAdvanced, "receiptPrinter3InUse");
inline constexpr Text receiptPrinter3 = pick<Kind::Text>(kAdvanced, "receiptPrinter3");
inline constexpr Number receiptPrinter3Port = pick<Kind::Number>(kAdvanced, "receiptPrinter3Port");
inline constexpr Number receiptPrinter3Copies = pick<Kind::Number>(kAdvanced, "receiptPrinter3Copies");
inline constexpr Switch receiptPrinter4InUse = pick<Kind::Switch>(kAdvanced, "receiptPrinter4InUse");
inline constexpr Text receiptPrinter4 = pick<Kind::Text>(kAdvanced, "receiptPrinter4");
inline constexpr Number receiptPrinter4Port = pick<Kind::Number>(kAdvanced, "receiptPrinter4Port");
inline constexpr Number receiptPrinter4Copies = pick<Kind::Number>(kAdvanced, "receiptPrinter4Copies");
inline constexpr Switch orderTaxFromHeader = pick<Kind::Switch>(kAdvanced, "orderTaxFromHeader");
inline constexpr Switch labelPrinterInUse = pick<Kind::Switch>(kAdvanced, "labelPrinterInUse");
inline constexpr Text labelPrinterName = pick<Kind::Text>(kAdvanced, "labelPrinterName");
inline constexpr Switch entrySlips = pick<Kind::Switch>(kAdvanced, "entrySlips");
inline constexpr Switch pointsTilePoleTotal = pick<Kind::Switch>(kAdvanced, "pointsTilePoleTotal");
inline constexpr Text entrySlipPrinter = pick<Kind::Text>(kAdvanced, "entrySlipPrinter");
inline constexpr Switch receiptPrinter1Small = pick<Kind::Switch>(kAdvanced, "receiptPrinter1Small");
inline constexpr Switch receiptPrinter2Small = pick<Kind::Switch>(kAdvanced, "receiptPrinter2Small");
inline constexpr Switch receiptPrinter3Small = pick<Kind::Switch>(kAdvanced, "receiptPrinter3Small");
inline constexpr Switch receiptPrinter4Small = pick<Kind::Switch>(kAdvanced, "receiptPrinter4Small");
// The settings of receipt printers 1 to 4, one row each.
struct ReceiptPrinterPlaces {
    Switch inUse;
    Text printer;
    Number port, copies;
    Switch small;
};
inline constexpr std::array<ReceiptPrinterPlaces, 4> receiptPrinters = {{
    {receiptPrinter1InUse, receiptPrinter1, receiptPrinter1Port, receiptPrinter1Copies, receiptPrinter1Small},
    {receiptPrinter2InUse, receiptPrinter2, receiptPrinter2Port, receiptPrinter2Copies, receiptPrinter2Small},
    {receiptPrinter3InUse, receiptPrinter3, receiptPrinter3Port, receiptPrinter3Copies, receiptPrinter3Small},
    {receiptPrinter4InUse, receiptPrinter4, receiptPrinter4Port, receiptPrinter4Copies, receiptPrinter4Small},
}};
inline constexpr Switch entrySlipSmall = pick<Kind::Switch>(kAdvanced, "entrySlipSmall");
inline constexpr Choice memberValidityCheck = pick<Kind::Choice>(kAdvanced, "memberValidityCheck");
inline constexpr Switch memberCheckinSlip = pick<Kind::Switch>(kAdvanced, "memberCheckinSlip");
inline constexpr Text memberEntryItem = pick<Kind::Text>(kAdvanced, "memberEntryItem");
inline constexpr Switch validityByItem = pick<Kind::Switch>(kAdvanced, "validityByItem");
inline constexpr Choice memberLookupDefault = pick<Kind::Choice>(kAdvanced, "memberLookupDefault");
inline constexpr Switch exitByCard = pick<Kind::Switch>(kAdvanced, "exitByCard");
inline constexpr Switch checkinClearsDesk = pick<Kind::Switch>(kAdvanced, "checkinClearsDesk");
inline constexpr Switch oneOpenVisit = pick<Kind::Switch>(kAdvanced, "oneOpenVisit");
inline constexpr Choice deskPriceDefault = pick<Kind::Choice>(kAdvanced, "deskPriceDefault");
inline constexpr Text dealerLevel1Name = pick<Kind::Text>(kAdvanced, "dealerLevel1Name");
inline constexpr Text dealerLevel2Name = pick<Kind::Text>(kAdvanced, "dealerLevel2Name");
inline constexpr Text dealerLevel3Name = pick<Kind::Text>(kAdvanced, "dealerLevel3Name");
inline constexpr Text dealerLevel4Name = pick<Kind::Text>(kAdvanced, "dealerLevel4Name");
inline constexpr Text dealerLevel5Name = pick<Kind::Text>(kAdvanced, "dealerLevel5Name");
inline constexpr Number insideDays = pick<Kind::Number>(kAdvanced, "insideDays");
inline constexpr Switch insideByDays = pick<Kind::Switch>(kAdvanced, "insideByDays");
inline constexpr Switch overtimeZeroUnitByMinute = pick<Kind::Switch>(kAdvanced, "overtimeZeroUnitByMinute");
inline constexpr Switch changeLog = pick<Kind::Switch>(kAdvanced, "changeLog");
inline constexpr Switch invoiceWizard = pick<Kind::Switch>(kAdvanced, "invoiceWizard");
inline constexpr Switch attendanceWizard = pick<Kind::Switch>(kAdvanced, "attendanceWizard");
inline constexpr Switch ticketWizard = pick<Kind::Switch>(kAdvanced, "ticketWizard");
inline constexpr Switch ticketNumbersSerial = pick<Kind::Switch>(kAdvanced, "ticketNumbersSerial");
inline constexpr Text ticketNumberHead = pick<Kind::Text>(kAdvanced, "ticketNumberHead");
inline constexpr Switch cashBookWizard = pick<Kind::Switch>(kAdvanced, "cashBookWizard");
inline constexpr Switch cashBookCountsDesk = pick<Kind::Switch>(kAdvanced, "cashBookCountsDesk");
inline constexpr Text cashBookDeskAccount = pick<Kind::Text>(kAdvanced, "cashBookDeskAccount");
inline constexpr Switch cashBookDeskCash = pick<Kind::Switch>(kAdvanced, "cashBookDeskCash");
inline constexpr Switch cashBookDeskVouchers = pick<Kind::Switch>(kAdvanced, "cashBookDeskVouchers");
inline constexpr Switch cashBookDeskCards = pick<Kind::Switch>(kAdvanced, "cashBookDeskCards");
inline constexpr Switch cashBookDeskOther1 = pick<Kind::Switch>(kAdvanced, "cashBookDeskOther1");
inline constexpr Switch cashBookDeskOther2 = pick<Kind::Switch>(kAdvanced, "cashBookDeskOther2");
inline constexpr Switch cashBookDeskOther3 = pick<Kind::Switch>(kAdvanced, "cashBookDeskOther3");
inline constexpr Switch cashVoucherNumbersOwn = pick<Kind::Switch>(kAdvanced, "cashVoucherNumbersOwn");
inline constexpr Text cashVoucherNumberHead = pick<Kind::Text>(kAdvanced, "cashVoucherNumberHead");
inline constexpr Switch ticketsMadeAtCheckout = pick<Kind::Switch>(kAdvanced, "ticketsMadeAtCheckout");
inline constexpr Switch ticketsPrintedAtCheckout = pick<Kind::Switch>(kAdvanced, "ticketsPrintedAtCheckout");
inline constexpr Text ticketPrinter = pick<Kind::Text>(kAdvanced, "ticketPrinter");
inline constexpr Switch memberBoxShown = pick<Kind::Switch>(kAdvanced, "memberBoxShown");
inline constexpr Switch scaleTileInvoice = pick<Kind::Switch>(kAdvanced, "scaleTileInvoice");
inline constexpr Switch purchaseWizard = pick<Kind::Switch>(kAdvanced, "purchaseWizard");
inline constexpr Switch purchaseTaxTyped = pick<Kind::Switch>(kAdvanced, "purchaseTaxTyped");
inline constexpr Switch purchaseLastPrice = pick<Kind::Switch>(kAdvanced, "purchaseLastPrice");
inline constexpr Switch purchaseRestoresCost = pick<Kind::Switch>(kAdvanced, "purchaseRestoresCost");
inline constexpr Switch purchaseByBarcode = pick<Kind::Switch>(kAdvanced, "purchaseByBarcode");
inline constexpr Text purchaseCurrency = pick<Kind::Text>(kAdvanced, "purchaseCurrency");
inline constexpr Choice purchaseNumbering = pick<Kind::Choice>(kAdvanced, "purchaseNumbering");
inline constexpr Text purchaseNumberHead = pick<Kind::Text>(kAdvanced, "purchaseNumberHead");
inline constexpr Switch consignWizard = pick<Kind::Switch>(kAdvanced, "consignWizard");
inline constexpr Switch consignNumbersSerial = pick<Kind::Switch>(kAdvanced, "consignNumbersSerial");
inline constexpr Text consignNumberHead = pick<Kind::Text>(kAdvanced, "consignNumberHead");
inline constexpr Switch drawNumbersSerial = pick<Kind::Switch>(kAdvanced, "drawNumbersSerial");
inline constexpr Text drawNumberHead = pick<Kind::Text>(kAdvanced, "drawNumberHead");
inline constexpr Switch pointsWizard = pick<Kind::Switch>(kAdvanced, "pointsWizard");
inline constexpr Choice pointsAdded = pick<Kind::Choice>(kAdvanced, "pointsAdded");
inline constexpr Choice pointsBasis = pick<Kind::Choice>(kAdvanced, "pointsBasis");
inline constexpr Choice pointsAmount = pick<Kind::Choice>(kAdvanced, "pointsAmount");
inline constexpr DecimalNumber pointsPerDollars = pick<Kind::Decimal>(kAdvanced, "pointsPerDollars");
inline constexpr DecimalNumber pointsForDollars = pick<Kind::Decimal>(kAdvanced, "pointsForDollars");
inline constexpr Choice pointsRedeemed = pick<Kind::Choice>(kAdvanced, "pointsRedeemed");
inline constexpr DecimalNumber redeemPoints = pick<Kind::Decimal>(kAdvanced, "redeemPoints");
inline constexpr DecimalNumber redeemDollars = pick<Kind::Decimal>(kAdvanced, "redeemDollars");
inline constexpr Choice pointsShortNotice = pick<Kind::Choice>(kAdvanced, "pointsShortNotice");
inline constexpr Switch pointsLeaveOutCash = pick<Kind::Switch>(kAdvanced, "pointsLeaveOutCash");
inline constexpr Switch pointsLeaveOutVouchers = pick<Kind::Switch>(kAdvanced, "pointsLeaveOutVouchers");
inline constexpr Switch pointsLeaveOutCards = pick<Kind::Switch>(kAdvanced, "pointsLeaveOutCards");
inline constexpr Switch pointsLeaveOutOther1 = pick<Kind::Switch>(kAdvanced, "pointsLeaveOutOther1");
inline constexpr Switch pointsLeaveOutOther2 = pick<Kind::Switch>(kAdvanced, "pointsLeaveOutOther2");
inline constexpr Switch pointsLeaveOutOther3 = pick<Kind::Switch>(kAdvanced, "pointsLeaveOutOther3");
inline constexpr Switch pointsDiscountTyped = pick<Kind::Switch>(kAdvanced, "pointsDiscountTyped");
inline constexpr Switch pointsPrefill = pick<Kind::Switch>(kAdvanced, "pointsPrefill");
inline constexpr Switch pointDocumentsSerial = pick<Kind::Switch>(kAdvanced, "pointDocumentsSerial");
inline constexpr Text pointDocumentHead = pick<Kind::Text>(kAdvanced, "pointDocumentHead");
inline constexpr Switch prepayWizard = pick<Kind::Switch>(kAdvanced, "prepayWizard");
inline constexpr Switch prepayOffInvoice = pick<Kind::Switch>(kAdvanced, "prepayOffInvoice");
inline constexpr Choice prepayPrefill = pick<Kind::Choice>(kAdvanced, "prepayPrefill");
inline constexpr Switch serverHeadCount = pick<Kind::Switch>(kAdvanced, "serverHeadCount");
inline constexpr Text prepayInvoiceItem = pick<Kind::Text>(kAdvanced, "prepayInvoiceItem");
inline constexpr Switch prepayBonusByRate = pick<Kind::Switch>(kAdvanced, "prepayBonusByRate");
inline constexpr DecimalNumber prepayBonusRate = pick<Kind::Decimal>(kAdvanced, "prepayBonusRate");
inline constexpr Choice prepayNumbering = pick<Kind::Choice>(kAdvanced, "prepayNumbering");
inline constexpr Text prepayNumberHead = pick<Kind::Text>(kAdvanced, "prepayNumberHead");
inline constexpr Text prepayShortCode = pick<Kind::Text>(kAdvanced, "prepayShortCode");
inline constexpr Switch loanWizard = pick<Kind::Switch>(kAdvanced, "loanWizard");
inline constexpr Switch loanNumbersSerial = pick<Kind::Switch>(kAdvanced, "loanNumbersSerial");
inline constexpr Text loanNumberHead = pick<Kind::Text>(kAdvanced, "loanNumberHead");
inline constexpr Switch profitWizard = pick<Kind::Switch>(kAdvanced, "profitWizard");
inline constexpr Switch venueWizard = pick<Kind::Switch>(kAdvanced, "venueWizard");
inline constexpr Switch venueBookingNumbersSerial = pick<Kind::Switch>(kAdvanced, "venueBookingNumbersSerial");
inline constexpr Text venueBookingNumberHead = pick<Kind::Text>(kAdvanced, "venueBookingNumberHead");
inline constexpr Switch overnightWizard = pick<Kind::Switch>(kAdvanced, "overnightWizard");
inline constexpr Switch overnightHours = pick<Kind::Switch>(kAdvanced, "overnightHours");
inline constexpr Choice overnightNextDay = pick<Kind::Choice>(kAdvanced, "overnightNextDay");
inline constexpr Text overnightCutoff = pick<Kind::Text>(kAdvanced, "overnightCutoff");
inline constexpr Switch memberImportWizard = pick<Kind::Switch>(kAdvanced, "memberImportWizard");
inline constexpr Switch reminderWizard = pick<Kind::Switch>(kAdvanced, "reminderWizard");
inline constexpr Number reminderValidityDays = pick<Kind::Number>(kAdvanced, "reminderValidityDays");
inline constexpr Switch secondScreenWizard = pick<Kind::Switch>(kAdvanced, "secondScreenWizard");
inline constexpr Switch secondScreenInUse = pick<Kind::Switch>(kAdvanced, "secondScreenInUse");
inline constexpr Number secondScreenWidth = pick<Kind::Number>(kAdvanced, "secondScreenWidth");
inline constexpr Number secondScreenHeight = pick<Kind::Number>(kAdvanced, "secondScreenHeight");
inline constexpr Number secondScreenTop = pick<Kind::Number>(kAdvanced, "secondScreenTop");
inline constexpr Number secondScreenLeft = pick<Kind::Number>(kAdvanced, "secondScreenLeft");
inline constexpr Text secondScreenPicture = pick<Kind::Text>(kAdvanced, "secondScreenPicture");
inline constexpr Switch combinedBarcodes = pick<Kind::Switch>(kAdvanced, "combinedBarcodes");
inline constexpr Number combinedGoodsFrom = pick<Kind::Number>(kAdvanced, "combinedGoodsFrom");
inline constexpr Number combinedGoodsLength = pick<Kind::Number>(kAdvanced, "combinedGoodsLength");
inline constexpr Number combinedPriceFrom = pick<Kind::Number>(kAdvanced, "combinedPriceFrom");
inline constexpr Number combinedPriceLength = pick<Kind::Number>(kAdvanced, "combinedPriceLength");
inline constexpr Number combinedRemarkFrom = pick<Kind::Number>(kAdvanced, "combinedRemarkFrom");
inline constexpr Number combinedRemarkLength = pick<Kind::Number>(kAdvanced, "combinedRemarkLength");
inline constexpr Choice secondScreenPhotoFit = pick<Kind::Choice>(kAdvanced, "secondScreenPhotoFit");
inline constexpr DecimalNumber secondScreenRefresh = pick<Kind::Decimal>(kAdvanced, "secondScreenRefresh");
inline constexpr Number secondScreenLines = pick<Kind::Number>(kAdvanced, "secondScreenLines");
inline constexpr Switch secondScreenMember = pick<Kind::Switch>(kAdvanced, "secondScreenMember");
inline constexpr Switch cameraWizard = pick<Kind::Switch>(kAdvanced, "cameraWizard");
inline constexpr Text photoFolder = pick<Kind::Text>(kAdvanced, "photoFolder");
inline constexpr Switch localShares = pick<Kind::Switch>(kAdvanced, "localShares");
inline constexpr Switch photoNameDated = pick<Kind::Switch>(kAdvanced, "photoNameDated");
inline constexpr Switch secondScreenPhotoSized = pick<Kind::Switch>(kAdvanced, "secondScreenPhotoSized");
inline constexpr Number secondScreenPhotoWidth = pick<Kind::Number>(kAdvanced, "secondScreenPhotoWidth");
inline constexpr Number secondScreenPhotoHeight = pick<Kind::Number>(kAdvanced, "secondScreenPhotoHeight");
inline constexpr Switch prepayValidity = pick<Kind::Switch>(kAdvanced, "prepayValidity");
inline constexpr Number prepayValidityDays = pick<Kind::Number>(kAdvanced, "prepayValidityDays");
inline constexpr Switch rightsWizard = pick<Kind::Switch>(kAdvanced, "rightsWizard");
inline constexpr Switch leaveWizard = pick<Kind::Switch>(kAdvanced, "leaveWizard");
inline constexpr Switch leaveNumbersSerial = pick<Kind::Switch>(kAdvanced, "leaveNumbersSerial");
inline constexpr Text leaveNumberHead = pick<Kind::Text>(kAdvanced, "leaveNumberHead");
inline constexpr Switch entryWizard = pick<Kind::Switch>(kAdvanced, "entryWizard");
inline constexpr Choice screenSize = pick<Kind::Choice>(kAdvanced, "screenSize");
inline constexpr Switch windowed = pick<Kind::Switch>(kAdvanced, "windowed");
inline constexpr Text screenPicture = pick<Kind::Text>(kAdvanced, "screenPicture");
inline constexpr Switch serverShares = pick<Kind::Switch>(kAdvanced, "serverShares");
inline constexpr Switch serverSharesToo = pick<Kind::Switch>(kAdvanced, "serverSharesToo");
inline constexpr Switch bookingWizard = pick<Kind::Switch>(kAdvanced, "bookingWizard");
inline constexpr Switch memberBookingNumbersSerial = pick<Kind::Switch>(kAdvanced, "memberBookingNumbersSerial");
inline constexpr Text memberBookingNumberHead = pick<Kind::Text>(kAdvanced, "memberBookingNumberHead");
inline constexpr Switch timedPriceWizard = pick<Kind::Switch>(kAdvanced, "timedPriceWizard");
inline constexpr Switch cameraVersion1 = pick<Kind::Switch>(kAdvanced, "cameraVersion1");
inline constexpr Switch deskWizard = pick<Kind::Switch>(kAdvanced, "deskWizard");
inline constexpr Number seatsPerDesk = pick<Kind::Number>(kAdvanced, "seatsPerDesk");
inline constexpr Text einvoiceSellerId = pick<Kind::Text>(kAdvanced, "einvoiceSellerId");
inline constexpr Text einvoicePosId = pick<Kind::Text>(kAdvanced, "einvoicePosId");
inline constexpr Switch localSharesToo = pick<Kind::Switch>(kAdvanced, "localSharesToo");
inline constexpr Switch einvoiceWizard = pick<Kind::Switch>(kAdvanced, "einvoiceWizard");
inline constexpr Switch einvoiceFormat = pick<Kind::Switch>(kAdvanced, "einvoiceFormat");
inline constexpr Text einvoiceQrKey = pick<Kind::Text>(kAdvanced, "einvoiceQrKey");
inline constexpr Text groupTileDiscountItem = pick<Kind::Text>(kAdvanced, "groupTileDiscountItem");
inline constexpr Choice plainTilePriceMode = pick<Kind::Choice>(kAdvanced, "plainTilePriceMode");
inline constexpr Switch plainTileLineEdit = pick<Kind::Switch>(kAdvanced, "plainTileLineEdit");
inline constexpr Switch plainTileMerge = pick<Kind::Switch>(kAdvanced, "plainTileMerge");
inline constexpr Switch plainTileStandardCost = pick<Kind::Switch>(kAdvanced, "plainTileStandardCost");
inline constexpr Switch plainTileTaxByLine = pick<Kind::Switch>(kAdvanced, "plainTileTaxByLine");
inline constexpr Text einvoicePrinter = pick<Kind::Text>(kAdvanced, "einvoicePrinter");
inline constexpr Switch processTilePole = pick<Kind::Switch>(kAdvanced, "processTilePole");
inline constexpr Switch processTilePoleText = pick<Kind::Switch>(kAdvanced, "processTilePoleText");
inline constexpr Switch rentalTilePole = pick<Kind::Switch>(kAdvanced, "rentalTilePole");
inline constexpr Choice rentalTilePoleKind = pick<Kind::Choice>(kAdvanced, "rentalTilePoleKind");
inline constexpr Switch plainTileDisplay = pick<Kind::Switch>(kAdvanced, "plainTileDisplay");
inline constexpr Switch plainTileHandover = pick<Kind::Switch>(kAdvanced, "plainTileHandover");
inline constexpr Switch einvoiceLines = pick<Kind::Switch>(kAdvanced, "einvoiceLines");
inline constexpr Switch drawerViaEinvoicePrinter = pick<Kind::Switch>(kAdvanced, "drawerViaEinvoicePrinter");
inline constexpr Switch einvoicePrinterCustom = pick<Kind::Switch>(kAdvanced, "einvoicePrinterCustom");
inline constexpr Digit invoicePriceDecimals = pick<Kind::Digit>(kAdvanced, "invoicePriceDecimals");
inline constexpr Switch einvoiceUploadWizard = pick<Kind::Switch>(kAdvanced, "einvoiceUploadWizard");
inline constexpr Choice einvoiceRoute = pick<Kind::Choice>(kAdvanced, "einvoiceRoute");
inline constexpr Text einvoiceAddress = pick<Kind::Text>(kAdvanced, "einvoiceAddress");
inline constexpr Text einvoiceIssueFolder = pick<Kind::Text>(kAdvanced, "einvoiceIssueFolder");
inline constexpr Text einvoiceVoidFolder = pick<Kind::Text>(kAdvanced, "einvoiceVoidFolder");
inline constexpr Choice goodsTileSecondScreen = pick<Kind::Choice>(kAdvanced, "goodsTileSecondScreen");
inline constexpr Switch einvoiceProduction = pick<Kind::Switch>(kAdvanced, "einvoiceProduction");
inline constexpr Text einvoicePosSn = pick<Kind::Text>(kAdvanced, "einvoicePosSn");
inline constexpr Switch einvoiceNumbersTyped = pick<Kind::Switch>(kAdvanced, "einvoiceNumbersTyped");
inline constexpr Switch rentalTileLineEdit = pick<Kind::Switch>(kAdvanced, "rentalTileLineEdit");
inline constexpr Text einvoiceBlankFolder = pick<Kind::Text>(kAdvanced, "einvoiceBlankFolder");
inline constexpr Switch goodsTileScreenLines = pick<Kind::Switch>(kAdvanced, "goodsTileScreenLines");
inline constexpr Text einvoiceShortCode = pick<Kind::Text>(kAdvanced, "einvoiceShortCode");
inline constexpr Switch processTileMerge = pick<Kind::Switch>(kAdvanced, "processTileMerge");
inline constexpr Switch serverTilePacks = pick<Kind::Switch>(kAdvanced, "serverTilePacks");
inline constexpr Choice processTilePriceMode = pick<Kind::Choice>(kAdvanced, "processTilePriceMode");
inline constexpr Switch processTileTaxByLine = pick<Kind::Switch>(kAdvanced, "processTileTaxByLine");
inline constexpr Choice sqlTilePoleKind = pick<Kind::Choice>(kAdvanced, "sqlTilePoleKind");
inline constexpr Choice sqlTilePoleText = pick<Kind::Choice>(kAdvanced, "sqlTilePoleText");
inline constexpr Number sqlTilePoleWidth = pick<Kind::Number>(kAdvanced, "sqlTilePoleWidth");
inline constexpr Choice goodsTilePoleKind = pick<Kind::Choice>(kAdvanced, "goodsTilePoleKind");
inline constexpr Choice goodsTilePoleText = pick<Kind::Choice>(kAdvanced, "goodsTilePoleText");
inline constexpr Number goodsTilePoleWidth = pick<Kind::Number>(kAdvanced, "goodsTilePoleWidth");
inline constexpr Switch processTileLineEdit = pick<Kind::Switch>(kAdvanced, "processTileLineEdit");
inline constexpr Switch uploadWizard = pick<Kind::Switch>(kAdvanced, "uploadWizard");
inline constexpr Text uploadApiKey = pick<Kind::Text>(kAdvanced, "uploadApiKey");
inline constexpr Switch processTilePlainForm = pick<Kind::Switch>(kAdvanced, "processTilePlainForm");
inline constexpr Switch localTilePacks = pick<Kind::Switch>(kAdvanced, "localTilePacks");
inline constexpr Switch assembledGoods = pick<Kind::Switch>(kAdvanced, "assembledGoods");
inline constexpr Text uploadCryptKey = pick<Kind::Text>(kAdvanced, "uploadCryptKey");
inline constexpr Text uploadDept = pick<Kind::Text>(kAdvanced, "uploadDept");
inline constexpr Text uploadCompany = pick<Kind::Text>(kAdvanced, "uploadCompany");
inline constexpr Text uploadClerk = pick<Kind::Text>(kAdvanced, "uploadClerk");
inline constexpr Switch uploadNoSales = pick<Kind::Switch>(kAdvanced, "uploadNoSales");
inline constexpr Switch uploadNoPurchases = pick<Kind::Switch>(kAdvanced, "uploadNoPurchases");
inline constexpr Switch uploadNoMembers = pick<Kind::Switch>(kAdvanced, "uploadNoMembers");
inline constexpr Switch uploadNoGoods = pick<Kind::Switch>(kAdvanced, "uploadNoGoods");
inline constexpr Switch uploadNoSuppliers = pick<Kind::Switch>(kAdvanced, "uploadNoSuppliers");
inline constexpr Switch uploadNoShifts = pick<Kind::Switch>(kAdvanced, "uploadNoShifts");
inline constexpr Switch uploadNoWarehouses = pick<Kind::Switch>(kAdvanced, "uploadNoWarehouses");
inline constexpr Switch uploadNoStaff = pick<Kind::Switch>(kAdvanced, "uploadNoStaff");
inline constexpr Switch uploadNoBranchStock = pick<Kind::Switch>(kAdvanced, "uploadNoBranchStock");
inline constexpr Choice uploadMode = pick<Kind::Choice>(kAdvanced, "uploadMode");
inline constexpr Choice uploadVoided = pick<Kind::Choice>(kAdvanced, "uploadVoided");
inline constexpr Choice uploadBackOffice = pick<Kind::Choice>(kAdvanced, "uploadBackOffice");
inline constexpr Switch uploadCompanyOwn = pick<Kind::Switch>(kAdvanced, "uploadCompanyOwn");
inline constexpr Choice uploadCostRule = pick<Kind::Choice>(kAdvanced, "uploadCostRule");
inline constexpr Switch uploadByChangeDate = pick<Kind::Switch>(kAdvanced, "uploadByChangeDate");
inline constexpr Switch uploadAtExit = pick<Kind::Switch>(kAdvanced, "uploadAtExit");
inline constexpr Switch goodsTileLineEdit = pick<Kind::Switch>(kAdvanced, "goodsTileLineEdit");
inline constexpr DecimalNumber tableServiceCharge = pick<Kind::Decimal>(kAdvanced, "tableServiceCharge");
inline constexpr Switch groupTileLowStock = pick<Kind::Switch>(kAdvanced, "groupTileLowStock");
inline constexpr Switch shiftKeypadClass3 = pick<Kind::Switch>(kAdvanced, "shiftKeypadClass3");
inline constexpr Switch tableShowsAmount = pick<Kind::Switch>(kAdvanced, "tableShowsAmount");
inline constexpr Switch tableButtonCompact = pick<Kind::Switch>(kAdvanced, "tableButtonCompact");
inline constexpr Choice orderPoleLayout = pick<Kind::Choice>(kAdvanced, "orderPoleLayout");
inline constexpr Switch downloadWizard = pick<Kind::Switch>(kAdvanced, "downloadWizard");
inline constexpr Text downloadApiKey = pick<Kind::Text>(kAdvanced, "downloadApiKey");
inline constexpr Text downloadCryptKey = pick<Kind::Text>(kAdvanced, "downloadCryptKey");
inline constexpr Switch pictureColours = pick<Kind::Switch>(kAdvanced, "pictureColours");
inline constexpr Switch pictureBackColour = pick<Kind::Switch>(kAdvanced, "pictureBackColour");
inline constexpr Switch pictureFont = pick<Kind::Switch>(kAdvanced, "pictureFont");
inline constexpr Text downloadDept = pick<Kind::Text>(kAdvanced, "downloadDept");
inline constexpr Text downloadCompany = pick<Kind::Text>(kAdvanced, "downloadCompany");
inline constexpr Number downloadBatch = pick<Kind::Number>(kAdvanced, "downloadBatch");
inline constexpr Choice downloadMode = pick<Kind::Choice>(kAdvanced, "downloadMode");
inline constexpr Choice downloadBackOffice = pick<Kind::Choice>(kAdvanced, "downloadBackOffice");
inline constexpr Switch downloadNoCustomers = pick<Kind::Switch>(kAdvanced, "downloadNoCustomers");
inline constexpr Switch downloadNoGoods = pick<Kind::Switch>(kAdvanced, "downloadNoGoods");
inline constexpr Switch downloadNoSuppliers = pick<Kind::Switch>(kAdvanced, "downloadNoSuppliers");
inline constexpr Switch downloadNoShifts = pick<Kind::Switch>(kAdvanced, "downloadNoShifts");
inline constexpr Switch downloadNoWarehouses = pick<Kind::Switch>(kAdvanced, "downloadNoWarehouses");
inline constexpr Switch downloadNoStaff = pick<Kind::Switch>(kAdvanced, "downloadNoStaff");
inline constexpr Switch downloadCompanyFilter = pick<Kind::Switch>(kAdvanced, "downloadCompanyFilter");
inline constexpr Switch downloadCategories = pick<Kind::Switch>(kAdvanced, "downloadCategories");
inline constexpr Switch memberDiscountOrders = pick<Kind::Switch>(kAdvanced, "memberDiscountOrders");
inline constexpr Number firstWarningShare = pick<Kind::Number>(kAdvanced, "firstWarningShare");
inline constexpr Number secondWarningShare = pick<Kind::Number>(kAdvanced, "secondWarningShare");
inline constexpr Switch timedSales = pick<Kind::Switch>(kAdvanced, "timedSales");
inline constexpr Switch timedPromotions = pick<Kind::Switch>(kAdvanced, "timedPromotions");
inline constexpr Switch quantityPromotions = pick<Kind::Switch>(kAdvanced, "quantityPromotions");
inline constexpr Switch thresholdPromotions = pick<Kind::Switch>(kAdvanced, "thresholdPromotions");
inline constexpr Switch combinationPromotions = pick<Kind::Switch>(kAdvanced, "combinationPromotions");
inline constexpr Switch shiftKeypadAtOpen = pick<Kind::Switch>(kAdvanced, "shiftKeypadAtOpen");
inline constexpr Switch orderScreenLines = pick<Kind::Switch>(kAdvanced, "orderScreenLines");
inline constexpr Choice orderPoleModel = pick<Kind::Choice>(kAdvanced, "orderPoleModel");
inline constexpr Number orderPoleWidth = pick<Kind::Number>(kAdvanced, "orderPoleWidth");
inline constexpr Switch deliveryPrice = pick<Kind::Switch>(kAdvanced, "deliveryPrice");

}  // namespace hd::settings::named

namespace hd::settings {

// The settings read at more than one place, each by its one rule.
inline bool serialInvoicePrinter(const core::Flags& f = flagsInForce()) {
    return on(named::serialInvoicePrinter, f);
}
inline int serialInvoiceModel(const core::Flags& f = flagsInForce()) {
    return choice(named::serialInvoiceModel, f);
}
inline bool triplicateInvoicePrinter(const core::Flags& f = flagsInForce()) {
    return on(named::triplicateInvoicePrinter, f);
}
inline int triplicateInvoiceViaCom(const core::Flags& f = flagsInForce()) {
    return choice(named::triplicateInvoiceViaCom, f);
}
inline int invoiceLinesPerPage(const core::Flags& f = flagsInForce()) {
    return number(named::invoiceLinesPerPage, f);
}
inline std::string entrySlipPrinter(const core::Flags& f = flagsInForce()) {
    return text(named::entrySlipPrinter, f);
}
inline bool entrySlipSmall(const core::Flags& f = flagsInForce()) {
    return on(named::entrySlipSmall, f);
}
inline std::string memberEntryItem(const core::Flags& f = flagsInForce()) {
    return text(named::memberEntryItem, f);
}
inline bool oneOpenVisit(const core::Flags& f = flagsInForce()) {
    return on(named::oneOpenVisit, f);
}
inline int insideDays(const core::Flags& f = flagsInForce()) {
    return number(named::insideDays, f);
}
inline bool insideByDays(const core::Flags& f = flagsInForce()) {
    return on(named::insideByDays, f);
}
inline bool overtimeZeroUnitByMinute(const core::Flags& f = flagsInForce()) {
    return on(named::overtimeZeroUnitByMinute, f);
}
inline bool invoiceWizard(const core::Flags& f = flagsInForce()) {
    return on(named::invoiceWizard, f);
}
inline bool ticketWizard(const core::Flags& f = flagsInForce()) {
    return on(named::ticketWizard, f);
}
inline bool ticketNumbersSerial(const core::Flags& f = flagsInForce()) {
    return on(named::ticketNumbersSerial, f);
}
inline std::string ticketNumberHead(const core::Flags& f = flagsInForce()) {
    return storedText(named::ticketNumberHead, f);
}
inline bool ticketsMadeAtCheckout(const core::Flags& f = flagsInForce()) {
    return on(named::ticketsMadeAtCheckout, f);
}
inline std::string ticketPrinter(const core::Flags& f = flagsInForce()) {
    return text(named::ticketPrinter, f);
}
inline bool purchaseWizard(const core::Flags& f = flagsInForce()) {
    return on(named::purchaseWizard, f);
}
inline bool purchaseByBarcode(const core::Flags& f = flagsInForce()) {
    return on(named::purchaseByBarcode, f);
}
inline bool pointsWizard(const core::Flags& f = flagsInForce()) {
    return on(named::pointsWizard, f);
}
inline int pointsAdded(const core::Flags& f = flagsInForce()) {
    return choice(named::pointsAdded, f);
}
inline bool pointsDiscountTyped(const core::Flags& f = flagsInForce()) {
    return on(named::pointsDiscountTyped, f);
}
inline std::string pointDocumentHead(const core::Flags& f = flagsInForce()) {
    return storedText(named::pointDocumentHead, f);
}
inline bool prepayWizard(const core::Flags& f = flagsInForce()) {
    return on(named::prepayWizard, f);
}
inline bool prepayOffInvoice(const core::Flags& f = flagsInForce()) {
    return on(named::prepayOffInvoice, f);
}
inline std::string prepayInvoiceItem(const core::Flags& f = flagsInForce()) {
    return text(named::prepayInvoiceItem, f);
}
inline bool loanWizard(const core::Flags& f = flagsInForce()) {
    return on(named::loanWizard, f);
}
inline bool overnightWizard(const core::Flags& f = flagsInForce()) {
    return on(named::overnightWizard, f);
}
inline bool overnightHours(const core::Flags& f = flagsInForce()) {
    return on(named::overnightHours, f);
}
inline int overnightNextDay(const core::Flags& f = flagsInForce()) {
    return choice(named::overnightNextDay, f);
}
inline std::string overnightCutoff(const core::Flags& f = flagsInForce()) {
    return text(named::overnightCutoff, f);
}
inline bool cameraWizard(const core::Flags& f = flagsInForce()) {
    return on(named::cameraWizard, f);
}
// The folder of member photos: empty while not set (a new site's fill is no folder).
inline std::string photoFolder(const core::Flags& f = flagsInForce()) {
    return text(named::photoFolder, f);
}
inline int screenSize(const core::Flags& f = flagsInForce()) {
    return choice(named::screenSize, f);
}
inline bool bookingWizard(const core::Flags& f = flagsInForce()) {
    return on(named::bookingWizard, f);
}
inline bool timedPriceWizard(const core::Flags& f = flagsInForce()) {
    return on(named::timedPriceWizard, f);
}
inline bool deskWizard(const core::Flags& f = flagsInForce()) {
    return on(named::deskWizard, f);
}
inline bool einvoiceWizard(const core::Flags& f = flagsInForce()) {
    return on(named::einvoiceWizard, f);
}
inline bool einvoiceFormat(const core::Flags& f = flagsInForce()) {
    return on(named::einvoiceFormat, f);
}
inline std::string einvoiceQrKey(const core::Flags& f = flagsInForce()) {
    return text(named::einvoiceQrKey, f);
}
inline std::string einvoicePrinter(const core::Flags& f = flagsInForce()) {
    return text(named::einvoicePrinter, f);
}
inline bool plainTileDisplay(const core::Flags& f = flagsInForce()) {
    return on(named::plainTileDisplay, f);
}
inline bool plainTileHandover(const core::Flags& f = flagsInForce()) {
    return on(named::plainTileHandover, f);
}
inline bool einvoiceLines(const core::Flags& f = flagsInForce()) {
    return on(named::einvoiceLines, f);
}
inline int invoicePriceDecimals(const core::Flags& f = flagsInForce()) {
    return digit(named::invoicePriceDecimals, f);
}
inline std::string einvoiceAddress(const core::Flags& f = flagsInForce()) {
    return text(named::einvoiceAddress, f);
}
inline int goodsTileSecondScreen(const core::Flags& f = flagsInForce()) {
    return choice(named::goodsTileSecondScreen, f);
}
inline bool einvoiceNumbersTyped(const core::Flags& f = flagsInForce()) {
    return on(named::einvoiceNumbersTyped, f);
}
inline std::string einvoiceShortCode(const core::Flags& f = flagsInForce()) {
    return text(named::einvoiceShortCode, f);
}
inline bool localTilePacks(const core::Flags& f = flagsInForce()) {
    return on(named::localTilePacks, f);
}
inline std::string uploadDept(const core::Flags& f = flagsInForce()) {
    return text(named::uploadDept, f);
}
inline std::string uploadCompany(const core::Flags& f = flagsInForce()) {
    return text(named::uploadCompany, f);
}
inline std::string uploadClerk(const core::Flags& f = flagsInForce()) {
    return text(named::uploadClerk, f);
}
inline int uploadMode(const core::Flags& f = flagsInForce()) {
    return choice(named::uploadMode, f);
}
inline bool uploadCompanyOwn(const core::Flags& f = flagsInForce()) {
    return on(named::uploadCompanyOwn, f);
}
inline bool pictureColours(const core::Flags& f = flagsInForce()) {
    return on(named::pictureColours, f);
}

}  // namespace hd::settings
