#pragma once
// Named claims that a live program holds through its connection to the data: an exclusive claim of
// use (TableUse: a byte lock of the data file's "-use" file, or a session lock on the server), so a
// claim ends with its program's process or server session however that ends (closed, killed, cut
// off), and every station, on this machine or any other, sees at once whether its holder lives.
// Names are the caller's ("RNTABLE:<area>:<table>" for a table a station seats, "BILLING:<holder>"
// for exits billed into a cashier's open sale).
//
// The layer's claims of one program never refuse each other, so this program's claims are noted
// here with the connection that took each: two connections of one program (two stations in one
// test process) are told apart too.
//
//   if (db::takeClaim(d, name)) return refusedAsTaken;  // another station holds it
//   holdersWork(d);
//   db::dropClaim(d, name);                             // or the process ends
//
// and any station asks db::claimHeld(d, name) whether the holder lives.
#include <optional>
#include <string>

#include "platform/db/table_use.h"

namespace hd::db {

class Database;

// The connection of this program that holds `name`; nullptr when none does.
const Database* claimedHere(const std::string& name);
// Whether a live connection holds `name`: one of this program, or of another program anywhere
// (asked by taking the claim for a moment and giving it back).
bool claimHeld(Database& d, const std::string& name);
// Takes `name` for `d`: nothing when `d` holds it now (it did already, or took it); the holder when
// another connection holds it ("this program" for one of this program's).
std::optional<Holder> takeClaim(Database& d, const std::string& name);
// Gives `name` back when `d` holds it.
void dropClaim(Database& d, const std::string& name);
// Forgets what `d` held: its connection is closing, and its claims go with it.
void forgetClaims(const Database* d);

}  // namespace hd::db
