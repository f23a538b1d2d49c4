#pragma once
// The invoice windows in the window table, their pickers as pick windows and the master's
// layout-adjust window. Windows opened by name and what they answer:
//   recpall (the sale's tax-kind label, unused)   the invoice management menu, in the opener's
//                                                 session; nothing
//   recpseqset (mode '1' or '2', the station)     its dialog; nothing
//   recpseq                                       the allocation master; nothing
//   mocodeadd (top, left: unused)                 in the opener's session, on its outp_v; a
//                                                 QVariantMap of cCarryid, cLoveid and nDonamark
//   mocodeadd2                                    a QVariantMap of cCarryid and cLoveid
//   lovecodesfmt                                  the donation code chosen (cLoveid), or ""
//   loveimport                                    nothing
//   recpadd                                       the purchase keypad: cRecphead, cBno and cEno
//                                                 as a QStringList ("" each after 取消)
//   badrecp, chkrecp, pblankrecp, getrecpseq2     the void, the invoice list, the blank-number
//                                                 file, the government track import; nothing
//   erecpupt, erecpup1                            the XML export run, the provider upload; nothing
//   badrecprem                                    a QVariantMap of ldBrecpdate (ISO), lcBtime,
//                                                 lcBadrem
// Pick windows: seekrecpseq, seekrecpseq2 (the session's cMachno), lookrecpseq, seekcompany,
// looklovecode.
namespace hd::invoices {

void registerWindows();

}  // namespace hd::invoices
