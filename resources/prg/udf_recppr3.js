// Triplicate invoice on a serial printer: the invoice as text lines on the port the caller set
// (oMscomm1), one form per page of the line table, closed by a form feed. Copy and change it for a
// printer of another shape. It reads:
//   rows                the invoice lines: goodname2, tradeqty, saleprice (gamount when given)
//   cRecpno, cTradeno, cIdno, cCtmno, cCtmname, cSalesno, the sale's date and time
//   nAmount, nTax, nTamount, cCapprice, the seller (lcTitlename … or cNowtitlename …)
//   nTotpage            the forms the lines fill
var G = (function () { return this; })();
function v(name, other) {
    if (G[name] !== undefined && G[name] !== null) return G[name];
    return other === undefined ? "" : v(other);
}
// Width in bytes of code page 950: a Chinese character takes two.
function width(s) {
    var n = 0;
    for (var i = 0; i < s.length; ++i) n += s.charCodeAt(i) > 0x7f ? 2 : 1;
    return n;
}
function cut(s, w) {
    s = String(s);
    var out = "", n = 0;
    for (var i = 0; i < s.length; ++i) {
        var c = s.charCodeAt(i) > 0x7f ? 2 : 1;
        if (n + c > w) break;
        out += s[i];
        n += c;
    }
    return out;
}
function left(s, w) {
    s = cut(s, w);
    while (width(s) < w) s += " ";
    return s;
}
function right(s, w) {
    s = cut(s, w);
    while (width(s) < w) s = " " + s;
    return s;
}
function money(x) {
    var n = Number(x) || 0;
    return String(Math.round(n * 100) / 100);
}
var LF = "\n";
var lines = rows.toArray();
var pages = Math.max(1, Number(v("nTotpage")) || 1);
var perPage = Math.max(1, Math.ceil(lines.length / pages));
pages = Math.max(1, Math.ceil(lines.length / perPage));
var date = String(v("lcTradedate", "dTradedate")).replace(/-/g, "");
var time = String(v("lcTradetime", "cTradetime"));
var rule = "----------------------------------------";

oMscomm1.portOpen = true;
for (var page = 0; page < pages; ++page) {
    oMscomm1.output([0x1b, 0x40]);
    oMscomm1.output(String(v("lcTitlename", "cNowtitlename")).trim() + LF);
    oMscomm1.output("統一編號:" + String(v("lcTidno", "cNowidno")).trim() + LF);
    oMscomm1.output(String(v("lcTaddresss", "cNowaddresss")).trim() + LF);
    oMscomm1.output("電話:" + String(v("lcTtel1", "cNowtel1")).trim() + LF);
    oMscomm1.output("發票號碼:" + String(v("cRecpno")).trim() + "  頁:" + (page + 1) + "/" + pages + LF);
    oMscomm1.output("日期:" + date + " " + time + LF);
    oMscomm1.output("買受人:" + String(v("cCtmname")).trim() + " 統編:" + String(v("cIdno")).trim() + LF);
    oMscomm1.output("序號:" + String(v("cTradeno")).trim() + " 人員:" + String(v("cSalesno")).trim() + LF);
    oMscomm1.output(rule + LF);
    oMscomm1.output(left("品名", 20) + right("數量", 6) + right("單價", 7) + right("金額", 7) + LF);
    lines.slice(page * perPage, (page + 1) * perPage).forEach(function (r) {
        var qty = Number(r.tradeqty) || 0;
        if (qty === 0) {
            oMscomm1.output(String(r.goodname2 || "").trim() + LF);
            return;
        }
        var amount = r.gamount !== undefined ? r.gamount : Math.round(qty * Number(r.saleprice || 0));
        oMscomm1.output(left(String(r.goodname2 || "").trim(), 20) + right(money(qty), 6) +
                        right(money(r.saleprice), 7) + right(money(amount), 7) + LF);
    });
    oMscomm1.output(rule + LF);
    if (page === pages - 1) {
        oMscomm1.output(left("銷售額:", 26) + right(money(v("nAmount")), 14) + LF);
        oMscomm1.output(left("稅額:", 26) + right(money(v("nTax")), 14) + LF);
        oMscomm1.output(left("總計:", 26) + right(money(v("nTamount")), 14) + LF);
        if (v("cCapprice")) oMscomm1.output(String(v("cCapprice")).trim() + LF);
    } else {
        oMscomm1.output(right("*續下頁*", 40) + LF);
    }
    oMscomm1.output([0x0c]);
}
oMscomm1.portOpen = false;
