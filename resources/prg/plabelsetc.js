// Member labels on the label printer, as text: one label a copy, each ended by a form feed. It
// serves the member barcode labels (rows: ctmno, ctmname, gbarcode, vipno, nw copies) and the
// mailing labels of paper kind 6 (rows: one per label, ctmno, ctmname, attention, addressc,
// areano; nPaperno is set). Copy and change it for the label machine's own commands.
//   oPrinter.name        the label printer of the settings
//   oPrinter.output(x)   text (code page 950) or an array of byte values into the job
var G = (function () { return this; })();
function t(x) { return String(x === undefined || x === null ? "" : x).trim(); }
if (!t(oPrinter.name)) {
    msgbox("W參數設定之條碼機名稱位設定!");
} else {
    var mailing = G.nPaperno !== undefined;
    var printed = 0;
    rows.each(function (r) {
        var copies = mailing ? 1 : Number(r.nw) || 0;
        for (var i = 0; i < copies; ++i) {
            if (mailing) {
                oPrinter.output(t(r.areano) + "\r\n" + t(r.addressc) + "\r\n" + t(r.ctmname) + " 台啟\r\n");
                if (t(r.attention)) oPrinter.output("連絡人:" + t(r.attention) + "\r\n");
            } else {
                oPrinter.output(t(r.ctmname) + "\r\n" + t(r.gbarcode) + "\r\n" +
                                t(G.nBartype === 2 ? r.vipno : r.ctmno) + "\r\n");
            }
            oPrinter.output("\f");
            ++printed;
        }
    });
    if (printed === 0) msgbox("W無此資料");
}
