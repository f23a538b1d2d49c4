/*
 * Plays the invoice printer at the far end of a pty to check the two status probes, then compares
 * serial invoices with byte strings put together by hand. chkrecpmach() and checkrecp() send the
 * same exchange, but the first reduces the answer to "0" or "1" and runs with RTS/CTS, while the
 * second returns the code and keeps the object's own flow control. The PtyResponder has to exist
 * before a probe starts, since the probe blocks until an answer or its timeout.
 * serialInvoiceBytes() is tested without a port, and sendSerialInvoice() then has to deliver the
 * same bytes.
 */
#include "platform/device/invoice_printer.h"

#include <atomic>

#include "device_test_support.h"

using namespace hd::device;
using hdtest::big5;
using hdtest::PtyResponder;

namespace {

const std::string kExchange("\x1b\x40\x10\x04\x01", 5);  // ESC @, DLE EOT 1

class InvoicePrinterOnPty : public hdtest::PtyStation {
protected:
    InvoicePrinterSettings probing() const {
        InvoicePrinterSettings s;
        s.probeAtCheckout = true;
        return s;
    }
};

TEST_F(InvoicePrinterOnPty, ChkrecpmachComparesTheFirstByteWithTheCheckCode) {
    // Opened ahead of the probes so that the callback can read the line settings during the
    // exchange. After chkrecpmach() has returned it would be too late, as the port is closed and
    // the object's setting is back.
    hdtest::NearTermios near(pty.nearPath());
    // The check code is the status byte as a number: 0x16 is 22 and 0x12 is 18. "0" means a match;
    // "1" stands for another status as well as for silence.
    struct Case {
        const char* what;
        int checkCode;
        std::string answer;
        std::string result;
    } cases[] = {
        {"ready printer, code 22", 22, "\x16", "0"},
        {"other status", 22, "\x12", "1"},
        {"no answer", 22, "", "1"},
        {"check code 18", 18, "\x12", "0"},
        {"the first byte counts", 22, std::string("\x16\x12\x00", 3), "0"},
        {"check code 0 stands for 22", 0, "\x16", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of what is expected, so a callback that didn't run fails the
        // check. It is atomic because the callback writes it while this thread is still inside the
        // probe.
        std::atomic<bool> rtsCts{false};
        PtyResponder peer(pty, kExchange, c.answer, [&] { rtsCts = near.rtsCts(); });
        InvoicePrinterSettings s = probing();
        s.checkCode = c.checkCode;
        EXPECT_EQ(chkrecpmach(zdmscom, 1, s, std::chrono::milliseconds(300)), c.result);
        EXPECT_BYTES(peer.received(), kExchange);
        EXPECT_TRUE(rtsCts) << "the exchange runs with RTS/CTS";
        EXPECT_EQ(zdmscom.flowControl(), FlowControl::None) << "and the object's own comes back";
        EXPECT_FALSE(zdmscom.isOpen());
    }
}

// With the probe switched off the answer is "0", the same as for a ready printer. Port 0 and a
// device that doesn't exist both give "1", the same as a wrong status.
TEST_F(InvoicePrinterOnPty, ChkrecpmachWithoutAPrinterToAsk) {
    InvoicePrinterSettings off = probing();
    off.probeAtCheckout = false;
    EXPECT_EQ(chkrecpmach(zdmscom, 1, off), "0");
    EXPECT_EQ(chkrecpmach(zdmscom, 0, probing()), "1");
    EXPECT_FALSE(pty.nearOpened()) << "4/7 off, or port 0, opens nothing";
    // Works on a copy of the current map, so port 1 stays on the pty when port 2 is added.
    PortMap map = zdmscom.portMap();
    map.set(2, {"/dev/hourdesk-no-printer", {}});
    zdmscom.setPortMap(map);
    EXPECT_EQ(chkrecpmach(zdmscom, 2, probing()), "1");
}

TEST_F(InvoicePrinterOnPty, CheckrecpAnswersTheStatusCode) {
    hdtest::NearTermios near(pty.nearPath());
    {
        // True at the start because false is expected here. The blocks in this test end one
        // responder before the next is made, so two don't share the pty.
        std::atomic<bool> rtsCts{true};
        PtyResponder peer(pty, kExchange, "\x16", [&] { rtsCts = near.rtsCts(); });
        const CheckrecpAnswer a = checkrecp(zdmscom, 1, std::chrono::milliseconds(300));
        EXPECT_EQ(a.kind, CheckrecpAnswer::Kind::Code);
        EXPECT_EQ(a.code, "22");
        EXPECT_FALSE(rtsCts) << "the probe keeps the object's flow control";
    }
    {
        // A printer that stays silent: the probe waits its time and answers "0".
        PtyResponder peer(pty, kExchange, "");
        const CheckrecpAnswer a = checkrecp(zdmscom, 1, std::chrono::milliseconds(200));
        EXPECT_EQ(a.kind, CheckrecpAnswer::Kind::Code);
        EXPECT_EQ(a.code, "0");
        EXPECT_BYTES(peer.received(), kExchange);
    }
    {
        // The same probe now runs with RTS/CTS, which together with the first block shows that
        // checkrecp() follows the object instead of forcing a value.
        zdmscom.setFlowControl(FlowControl::RtsCts);
        std::atomic<bool> rtsCts{false};
        PtyResponder peer(pty, kExchange, "\x12", [&] { rtsCts = near.rtsCts(); });
        EXPECT_EQ(checkrecp(zdmscom, 1).code, "18");
        EXPECT_TRUE(rtsCts);
    }

    const CheckrecpAnswer unset = checkrecp(zdmscom, 0);
    EXPECT_EQ(unset.kind, CheckrecpAnswer::Kind::PortUnset);
    EXPECT_EQ(unset.message, "發票連接埠未設定");

    PortMap map = zdmscom.portMap();
    map.set(2, {"/dev/hourdesk-no-printer", {}});
    zdmscom.setPortMap(map);
    const CheckrecpAnswer missing = checkrecp(zdmscom, 2);
    EXPECT_EQ(missing.kind, CheckrecpAnswer::Kind::DeviceError);
    EXPECT_EQ(missing.message, "機器偵測有錯誤,請檢查機器連接是否正常");
    // message is a fixed text, while error carries the port and device. Just the start of it is
    // compared.
    EXPECT_EQ(missing.error.rfind("port 2 (/dev/hourdesk-no-printer): no such device", 0), 0u)
        << missing.error;
}

// Pads to 24 bytes, not characters: "示範遊樂館" takes 10 bytes and gets 14 blanks.
std::string row(std::string_view utf8) {
    return hd::cp950::toCp950(hd::cp950::pad(utf8, 24));
}

// Two forms: a page break after row 5 and the last row at 7. Row 2 holds "續" in a goods name,
// which is text like any other.
const std::vector<InvoiceRow> kRows = {
    {"20250301 14:05      "},
    {"台灣烏龍茶續杯組"},
    {"$180*1              180T"},
    {""},
    {"                *續下頁*", InvoiceRow::Kind::PageEnd},
    {"   "},
    {"找零:                 $0", InvoiceRow::Kind::InvoiceEnd},
    {""},
};

// Blank rows in kRows print nothing but still count. The page end is therefore row 5 although four
// rows are printed, and the numbering runs on over the break, so the invoice end is row 7.
TEST(SerialInvoice, BytesInEachModelsProtocol) {
    const std::string init("\x1b\x40", 2);
    // The name ends in a blank, which the RPU420 block must not show. The address has 18
    // characters, 36 bytes, and so is longer than one 24-byte record.
    const StoreBlock store{"示範遊樂館 ", "12345678", "台北市中正區重慶南路一段一百二十二號", "02-2345-6789"};
    // The RPU420 gets the store block as four unpadded lines with the address in one piece. The
    // WP520 gets padded records, and the address is split after 12 characters, which makes five.
    const std::string rpuStore = big5("示範遊樂館") + "\n12345678\n" +
                                 big5("台北市中正區重慶南路一段一百二十二號") + "\n02-2345-6789\n";
    const std::string wpStore = row("示範遊樂館") + row("12345678") + row("台北市中正區重慶南路一段") +
                                row("一百二十二號") + row("02-2345-6789");
    const std::string rpuRows1 = row(kRows[0].text) + "\n" + row(kRows[1].text) + "\n" + row(kRows[2].text) +
                                 "\n" + row(kRows[4].text) + "\n";
    // The third byte is the feed count 27, not another ESC. The count shrinks as the row number
    // grows, so the feed makes up for rows already used.
    const std::string rpuEnd5 = "\x1b\x64\x1b\x1b\x6f\x0c";  // ESC d 27: 25 - 5 + 7
    const std::string rpuEnd7 = "\x1b\x64\x19\x1b\x6f\x0c";  // ESC d 25: 25 - 7 + 7
    const std::string wpRows1 =
        row(kRows[0].text) + row(kRows[1].text) + row(kRows[2].text) + row(kRows[4].text);
    const std::string wpEnd = "\x1b\x0c";
    // The init bytes come once, while the head and the form end are repeated for both forms.
    // Without a store block its room is kept: the RPU420 feeds 4 lines and the WP520 gets 96
    // blanks, which are 4 records of 24.
    struct Case {
        const char* what;
        InvoiceModel model;
        std::optional<StoreBlock> store;
        std::string bytes;
    } cases[] = {
        {"RPU420 without store block", InvoiceModel::RPU420, std::nullopt,
         init + "\x1b\x64\x04" + rpuRows1 + rpuEnd5 + "\x1b\x64\x04" + row(kRows[6].text) + "\n" + rpuEnd7},
        {"RPU420 with store block", InvoiceModel::RPU420, store,
         init + rpuStore + rpuRows1 + rpuEnd5 + rpuStore + row(kRows[6].text) + "\n" + rpuEnd7},
        {"WP520/560 without store block", InvoiceModel::WP520, std::nullopt,
         init + std::string(96, ' ') + wpRows1 + wpEnd + std::string(96, ' ') + row(kRows[6].text) + wpEnd},
        {"WP520/560 with store block, the address in two records", InvoiceModel::WP520, store,
         init + wpStore + wpRows1 + wpEnd + wpStore + row(kRows[6].text) + wpEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_BYTES(serialInvoiceBytes(kRows, c.model, c.store), c.bytes);
    }
}

TEST(SerialInvoice, RowsAreTwentyFourBytesCutBetweenCharacters) {
    // The first row has 27 bytes. "A" and 11 characters make 23, a twelfth would end at 25, so a
    // blank fills the record. The second row is single-byte and is cut at exactly 24. Neither row
    // is marked as an end, so no form end follows.
    const std::vector<InvoiceRow> rows = {{"A一二三四五六七八九十甲乙丙"}, {"$1234567890123456789012345T"}};
    EXPECT_BYTES(serialInvoiceBytes(rows, InvoiceModel::WP520, std::nullopt),
                 "\x1b\x40" + std::string(96, ' ') + "A" + big5("一二三四五六七八九十甲") + " " +
                     "$12345678901234567890123");
    // An address that fits takes one record, so this block has four. It is printed after the init
    // bytes even though there are no rows.
    StoreBlock shortAddress{"S", "1", "ADDR", "T"};
    EXPECT_BYTES(serialInvoiceBytes({}, InvoiceModel::WP520, shortAddress),
                 "\x1b\x40" + row("S") + row("1") + row("ADDR") + row("T"));
}

TEST_F(InvoicePrinterOnPty, SentOnThePrintersPortWithTheObjectsFlowControl) {
    zdmscom.setFlowControl(FlowControl::RtsCts);
    EXPECT_TRUE(sendSerialInvoice(zdmscom, 1, kRows, InvoiceModel::RPU420, std::nullopt).wasSent());
    EXPECT_BYTES(pty.readFar(), serialInvoiceBytes(kRows, InvoiceModel::RPU420, std::nullopt));
    EXPECT_EQ(zdmscom.flowControl(), FlowControl::RtsCts);
    // Port 0 counts as nothing to do, not as a failure.
    EXPECT_EQ(sendSerialInvoice(zdmscom, 0, kRows, InvoiceModel::RPU420, std::nullopt).status,
              SendResult::Status::NotSent);
}

}  // namespace
