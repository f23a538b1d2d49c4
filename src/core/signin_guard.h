#pragma once
// Guessing passwords at a station is slowed. After failed sign-ins of one account in a row at this
// station, its next try has to wait: 1 second after the 3rd failure, growing to 30 seconds from the
// 10th on; a successful sign-in clears the count. A try while the account waits is not checked at
// all. Every failure is a row of the audit log (never the password typed).
//
// Every check of an account's password goes through here: the login window and the consoles'
// back-office sign-in (core::login), the staff confirmation keypads (staff::checkStaff) and the
// customer display's sign-in. The count is kept in the free table SYSLOGIN of the working folder
// (the station's own hdfree.db), so leaving the program and starting it again does not clear it; with
// no free tables open (the console before the data is opened) this process keeps it.
#include <functional>
#include <string>

#include "core/outcome.h"

namespace hd::core {

// Milliseconds since the epoch; the program's clock is the system's, tests set their own.
using SignInClock = std::function<long long()>;
void setSignInClock(SignInClock clock);

// The wait after `failures` failures in a row, in seconds.
int signInDelaySeconds(int failures);

// The seconds `account` (as compared: cut or filled to 10 places) must still wait at this station
// before it may try again; 0 when it may try now.
int signInWait(const std::string& account);
// What refuses a try while the account waits (a warning saying how long).
Outcome signInWaitRefusal(int seconds);

// A failed try of `account`: counted, and written to the audit log with `where` (the window's
// caption) and `why` ("無此帳號", "密碼不符" …).
void signInFailed(const std::string& account, const std::string& where, const std::string& why);
// A successful sign-in of `account`: its count goes.
void signInSucceeded(const std::string& account);

}  // namespace hd::core
