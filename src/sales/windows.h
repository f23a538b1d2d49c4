#pragma once
// The windows of returns, the sale adjustment, the sales queries and statistics, the dealer prices
// and the membership reminder join the window table.
namespace hd::sales {

// backoutp "退貨明細瀏覽視窗" (arguments: the operator's staff number and the alias of the returns
// work table in the opener's session, or none: the window makes one of its own; answers lcBadtno: the sale
// number, 10 places, after a 退貨重開, else ""), backpay, outpadj "銷貨調整", chkgoods "交易明細", pdaygoods
// "商品統計", pdateclass2 "日銷貨統計", pprofit "毛利分析", moreprice "盤商價" (argument: the goods form's
// mode) and hintform "提醒精靈".
void registerWindows();

}  // namespace hd::sales
