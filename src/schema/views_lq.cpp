#include "schema/schema.h"

namespace hd::schema {

// Views of database LQ, in creation order. The SQL texts are kept exactly as stored, doubled blanks
// and the letter case of the parameters included.
void addViewsLQ(db::Catalogue& c) {
    using namespace hd::db;

    // Staff picker: staff from the start key on. Read-only; the fields are flagged updatable, which
    // writes nothing while updates are not sent.
    c.addView(View("SALES_SV",
                   "SELECT * FROM  lq!sales WHERE  Sales.salesno >= ( ?thisformset.pkeyvalue ) "
                   "ORDER BY Sales.salesno",
                   false, {}, true));
    // Address pick lists and the address window's scratch list: addresses from the start key on.
    c.addView(View(
        "ADDR_SV",
        "SELECT * FROM lq!addr WHERE  Addr.serno >= ( ?thisformset.pkeyvalue ) ORDER BY Addr.serno", false));
    // Supplier picker: suppliers from the start key on.
    c.addView(View("SUP_SV",
                   "SELECT * FROM  lq!sup WHERE  Sup.supno >= (?Thisformset.pkeyvalue) ORDER BY Sup.supno",
                   false));
    // Member picker: members from the start key on. Read-only; fields flagged updatable, no effect.
    c.addView(View("CTM_SV",
                   "SELECT * FROM lq!ctm WHERE  Ctm.ctmno >= ( ?thisformset.pkeyvalue ) ORDER BY Ctm.ctmno",
                   false, {}, true));
    // Every member in number order; opened by no window.
    c.addView(View("CTM_UV", "SELECT * FROM  lq!ctm ORDER BY Ctm.ctmno", false));
    // Goods picker: goods from the start key on, stopped items left out.
    c.addView(View("GOODS_SV",
                   "SELECT * FROM  lq!goods WHERE  Goods.goodno >= ( ?thisformset.pkeyvalue ) AND  "
                   "Goods.stopmark <> ( 1 ) ORDER BY Goods.goodno",
                   false));
    // Phrase picker: phrases of the groups from the start key on, in phrase-text order.
    c.addView(View("PHRASE_SV",
                   "SELECT Phrase.* FROM  lq!phrase WHERE  Phrase.phmstno >= ?Thisformset.pKeyvalue "
                   "ORDER BY Phrase.phrasename",
                   false));
    // Goods flagged gmark from the start key on; opened by no window.
    c.addView(View("GOODS2_SV",
                   "SELECT * FROM  lq!goods WHERE  Goods.goodno >= ( ?thisformset.pkeyvalue ) AND  "
                   "Goods.gmark = ( 1 ) ORDER BY Goods.goodno",
                   false));
    // Phrase window, detail: the phrases of the current PHMST_V title, in text order.
    c.addView(View("PHRASE_V",
                   "SELECT Phrase.* FROM  lq!phrase WHERE  Phrase.phmstno = ?phmst_v.phmstno "
                   "ORDER BY Phrase.phrasename",
                   true, {"phmstno", "pkno"}, true));
    // Phrase window, master: every phrase title in title order.
    c.addView(
        View("PHMST_V", "SELECT Phmst.* FROM  lq!phmst ORDER BY Phmst.phmstno", true, {"phmstno"}, true));
    // Catalogue page picker: pages from the start page number on.
    c.addView(View("POSGSET_SV",
                   "SELECT Posgset.* FROM  lq!posgset WHERE  Posgset.thno >= ?thisformset.pKeyvalue "
                   "ORDER BY Posgset.thno",
                   false));
    // Shift window's list grid: every shift in number order.
    c.addView(View("POSSCH_BV", "SELECT Possch.* FROM  lq!possch ORDER BY Possch.schno", false));
    // Shift pickers: shifts from the start number on, listed by name. Read-only; fields flagged
    // updatable, no effect.
    c.addView(View("POSSCH_SV",
                   "SELECT Possch.* FROM  lq!possch WHERE  Possch.schno >= ?thisformset.pkeyvalue "
                   "ORDER BY Possch.schname",
                   false, {}, true));
    // Template of the invoice check table, opened by the invoice list and the e-invoice conversion.
    // Read-only; fields flagged updatable, no effect.
    c.addView(View("CHKRECP_TV", "SELECT Chkrecp.* FROM  lq!chkrecp", false, {}, true));
    // Template of the staff punch log; opened by no window.
    c.addView(View("RNCLASSLOG_TV", "SELECT Rnclasslog.* FROM  lq!rnclasslog", false));
    // Cashier, master: every sale header in number order, buffered row by row.
    c.addView(View("OUTP_V", "SELECT * FROM  lq!outp ORDER BY Outp.tradeno", true, {"tradeno"}, true));
    // Cashier, detail: the lines of the current OUTP_V sale, buffered as a whole.
    c.addView(View("OPITEM_V",
                   "SELECT * FROM  lq!opitem WHERE  Opitem.tradeno = ( ?outp_v.tradeno ) "
                   "ORDER BY Opitem.tradeno, Opitem.line_no",
                   true, {"tradeno", "pkno"}, true));
    // The order history of the cashier's 查單: one member's sale lines (cHistctmno; blank: the
    // lines sold without a member), by sale number and line number. Read-only.
    c.addView(View("OPITEM_HV",
                   "SELECT Opitem.* FROM  lq!opitem WHERE  Opitem.ctmno = ( ?cHistctmno ) "
                   "ORDER BY Opitem.tradeno, Opitem.line_no",
                   false));
    // Spare invoice-number allocation list over RECPSEQ, same rows as RECPSEQ_SV; opened by no window.
    // The name is kept as stored.
    c.addView(View("RESPCSEQ_SV",
                   "SELECT * FROM  lq!recpseq WHERE  Recpseq.tradeno >= ( ?thisformset.pkeyvalue ) "
                   "ORDER BY Recpseq.tradeno",
                   false));
    // Delivery customer lookup: the member shape with no rows; the lookup appends what it finds.
    c.addView(View("DELIVERY_TV", "SELECT Ctm.* FROM  lq!ctm WHERE  recno() = -1", false));
    // Ticket-goods picker: ticket items from the start key on. Read-only; fields flagged updatable,
    // no effect.
    c.addView(View("GOODS3_SV",
                   "SELECT * FROM  lq!goods WHERE  Goods.goodno >= ( ?thisformset.pKeyvalue ) AND  "
                   "Goods.tickmark = ( 1 ) ORDER BY Goods.goodno",
                   false, {}, true));
    // Sale picker: sales from the start number on.
    c.addView(View("OUTP_SV",
                   "SELECT Outp.* FROM  lq!outp WHERE  Outp.tradeno >= ( ?thisformset.pKeyvalue ) "
                   "ORDER BY Outp.tradeno",
                   false));
    // Cashier, second detail: the tickets sold on the current OUTP_V sale.
    c.addView(View("OPITEMT_V",
                   "SELECT * FROM  lq!opitemt WHERE  Opitemt.tradeno = ( ?outp_v.tradeno ) "
                   "ORDER BY Opitemt.tradeno, Opitemt.ticketno",
                   true, {"tradeno", "ticketno"}, true));
    // Timed-goods picker: timed goods from the display key on. Read-only; fields flagged updatable,
    // no effect.
    c.addView(View("GOODST_SV",
                   "SELECT * FROM  lq!goods WHERE  Goods.goodno >= ( ?thisformset.pdispkey ) AND  "
                   "Goods.tmark = ( 1 ) ORDER BY Goods.goodno",
                   false, {}, true));
    // Purchase window, master: every purchase header in number order.
    c.addView(View("INP_V", "SELECT Inp.* FROM  lq!inp ORDER BY Inp.tradeno", true, {"tradeno"}, true));
    // Purchase window, detail: the lines of the current INP_V document.
    c.addView(View("IPITEM_V",
                   "SELECT Ipitem.* FROM  lq!ipitem WHERE  Ipitem.tradeno = ( ?inp_v.tradeno ) "
                   "ORDER BY Ipitem.tradeno, Ipitem.line_no",
                   true, {"tradeno", "line_no"}, true));
    // Warehouse picker: warehouses from the start key on.
    c.addView(
        View("STOCK_SV",
             "SELECT * FROM  lq!stock WHERE  Stock.stno >= ( ?Thisformset.pkeyvalue ) ORDER BY Stock.stno",
             false));
    // Purchase picker: purchase documents from the start number on.
    c.addView(View(
        "INP_SV", "SELECT * FROM  lq!inp WHERE  Inp.tradeno >= (?Thisformset.pkeyvalue) ORDER BY Inp.tradeno",
        false));
    // Station picker: cashier stations from the start key on.
    c.addView(View(
        "MACH_SV",
        "SELECT * FROM  lq!mach WHERE  Mach.machno >= (?Thisformset.pkeyvalue) ORDER BY Mach.machno", false));
    // Invoice-number allocation picker: allocations from the start number on.
    c.addView(View("RECPSEQ_SV",
                   "SELECT * FROM  lq!recpseq WHERE  Recpseq.tradeno >= ( ?Thisformset.pkeyvalue ) "
                   "ORDER BY Recpseq.tradeno",
                   false));
    // Allocation picker of one station: allocations from the start number on owned by cMachno.
    c.addView(View("RECPSEQ_SV2",
                   "SELECT * FROM  lq!recpseq WHERE  Recpseq.tradeno >= ( ?thisformset.pkeyvalue ) AND  "
                   "Recpseq.machno = ( ?cMachno ) ORDER BY Recpseq.tradeno",
                   false));
    // Consignment-in window, master: every consignment-in header in number order.
    c.addView(View("CTMSIN_V", "SELECT * FROM  lq!ctmsin ORDER BY Ctmsin.tradeno", true, {"tradeno"}, true));
    // Consignment-in window, detail: the lines of the current CTMSIN_V document.
    c.addView(View("UJITEM_V",
                   "SELECT * FROM  lq!ujitem WHERE  Ujitem.tradeno = ( ?ctmsin_v.tradeno ) "
                   "ORDER BY Ujitem.tradeno, Ujitem.line_no",
                   true, {"tradeno", "line_no"}, true));
    // Consumption window, master: every consumption header in number order.
    c.addView(View("UJMOP_V", "SELECT * FROM  lq!ujmop ORDER BY Ujmop.tradeno", true, {"tradeno"}, true));
    // Consumption window, detail: the lines of the current UJMOP_V document.
    c.addView(View("UJPITEM_V",
                   "SELECT * FROM  lq!ujpitem WHERE  Ujpitem.tradeno = ( ?ujmop_v.tradeno ) "
                   "ORDER BY Ujpitem.tradeno, Ujpitem.line_no",
                   true, {"tradeno", "line_no"}, true));
    // Consumption picker: consumption documents from the start number on.
    c.addView(View(
        "UJMOP_SV",
        "SELECT * FROM  lq!ujmop WHERE  Ujmop.tradeno >= (?Thisformset.pkeyvalue) ORDER BY Ujmop.tradeno",
        false));
    // Consignment-in picker: consignment-in documents from the start number on.
    c.addView(View("CTMSIN_SV",
                   "SELECT * FROM  lq!ctmsin WHERE  Ctmsin.tradeno >= (?Thisformset.pkeyvalue) "
                   "ORDER BY Ctmsin.tradeno",
                   false));
    // Point-adjustment picker: adjustments from the start number on.
    c.addView(View("ADPOINT_SV",
                   "SELECT Adpoint.* FROM  lq!adpoint WHERE  Adpoint.tradeno >= ( ?thisformset.pkeyvalue ) "
                   "ORDER BY Adpoint.tradeno",
                   false));
    // Prepaid-receipt picker: receipts from the start number on. Only the first 29 fields carry
    // properties; the last one, goodname2, keeps the defaults of a new view field.
    {
        auto v = View("PREOUT_SV",
                      "SELECT Preout.* FROM  lq!preout WHERE  Preout.cashino >= ( ?Thisformset.pkeyvalue ) "
                      "ORDER BY Preout.cashino",
                      false);
        v.propertyFields = 29;
        c.addView(v);
    }
    // Venue picker: bookable venues from the display key on.
    c.addView(View("GOODSP_SV",
                   "SELECT * FROM  lq!goods WHERE  Goods.goodno >= ( ?thisformset.pdispkey ) AND  "
                   "Goods.placemk = ( 1 ) ORDER BY Goods.goodno",
                   false));
    // Rental-goods picker: rental items from the display key on.
    c.addView(View("GOODSR_SV",
                   "SELECT * FROM  lq!goods WHERE  Goods.goodno >= ( ?thisformset.pdispkey ) AND  "
                   "Goods.rentmk = ( 1 ) ORDER BY Goods.goodno",
                   false));
    // Loan picker: loan records from the start number on.
    c.addView(View("BORROW_SV",
                   "SELECT * FROM  lq!borrow WHERE  Borrow.tradeno >= ( ?Thisformset.pkeyvalue ) "
                   "ORDER BY Borrow.tradeno",
                   false));
    // Member leave picker: leave records from the start number on.
    c.addView(
        View("SREST_SV",
             "SELECT Srest.* FROM  lq!srest WHERE  Srest.srno >= ?thisformset.pKeyvalue ORDER BY Srest.srno",
             false));
    // Member card picker: members from the start card number on, in card-number order.
    c.addView(View("VIPNO_SV",
                   "SELECT Ctm.* FROM  lq!ctm WHERE  Ctm.vipno >= ?THISFORMSET.PKEYVALUE ORDER BY Ctm.vipno",
                   false));
}

}  // namespace hd::schema
