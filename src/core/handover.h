#pragma once
// The hand-over tables between the cashier program and the customer display.
namespace hd::core {

// Creates SCR2_DATA (with its one row, run flag -1) and SCR2_DATAI when they are missing.
void ensureHandover();
// Tells the display to stop: run flag -1, the display row cleared (its date kept), every line deleted.
void stopCustomerDisplay();
// Whether the second screen is in use: string 5 position 178 '1' and position 179 '0'.
bool dualScreenOn();

}  // namespace hd::core
