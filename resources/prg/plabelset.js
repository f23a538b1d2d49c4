// Goods labels on the label printer, as text: one label a copy (rows: goodno, goodname, gbarcode,
// listprice, nw copies), each ended by a form feed. Copy and change it for the label machine's
// own commands.
//   oPrinter.name        the label printer of the settings
//   oPrinter.output(x)   text (code page 950) or an array of byte values into the job
var G = (function () { return this; })();
function t(x) { return String(x === undefined || x === null ? "" : x).trim(); }
if (!t(oPrinter.name)) {
    msgbox("W參數設定之條碼機名稱位設定!");
} else {
    var decimals = Number(G.cPridec) || 0;
    var printed = 0;
    rows.each(function (r) {
        var name = t(r.goodname).substring(0, Number(G.nGnamelen) || 20);
        for (var i = 0; i < (Number(r.nw) || 0); ++i) {
            oPrinter.output(name + "\r\n" + "售價" + (Number(r.listprice) || 0).toFixed(decimals) + "\r\n" +
                            t(r.gbarcode) + "\r\n\f");
            ++printed;
        }
    });
    if (printed === 0) msgbox("W無此資料");
}
