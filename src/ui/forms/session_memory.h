#pragma once
// What a long session of windows keeps in memory, bounded for the whole process once the
// application stands and before its first window (a cashier's day of hundreds of sales stays as
// it was after its first few):
//  - Qt's pixmap cache, where the style keeps each button's drawn bevel by the button's palette: a
//    window that styles its buttons has palettes of its own, so a window opened for each sale (the
//    payment, the change) left its bevels behind every time, until the cache's 10 MB were full. It
//    keeps the bevels of the windows that stand now.
//  - The windows' font: the venue's Chinese face by name (the reports' face), so that a Chinese
//    character is drawn from it at once, not found by walking the system's fallback faces, each of
//    which is loaded and its tables read (megabytes of a font collection a face).
//  - Large buffers (a window's back buffer, a picture) go back to the system when freed: the
//    allocator maps those above a fixed size apart, rather than raising that size to the largest
//    block freed and keeping the later ones in its heap; and what a window that closed leaves free
//    in the heap is handed back once the event loop comes round (returnFreedMemory).
class QApplication;

namespace hd::ui {

void boundSessionMemory(QApplication& app);
// After a window is gone: the heap's free pages go back to the system on the next turn of the
// event loop (once, however many windows closed meanwhile).
void returnFreedMemory();

}  // namespace hd::ui
