#pragma once
// The process-wide game data, shared by name between the menu commands, the caller window,
// the strip generator and the strip printer. Everything runs on the main thread, so
// nothing here is locked.

#include <QColor>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace Module1
{

using Int32Array = std::vector<qint32>;

// Settings, kept in the settings file between runs.
inline bool SoundFlag = false; // each call is spoken
inline qint32 BatchSize = 0;   // strips per print job
inline QString FontColor;      // colour scheme's name: "Blue", "Green", ...
inline qint32 CardNumber = 0;  // number printed on the next strip

// The current strip: rows R1..R18 of nine cells (column 0..8), 0 for an empty cell.
// R1..R3 are ticket 1, R4..R6 ticket 2, and so on to ticket 6.
inline Int32Array R1, R2, R3, R4, R5, R6, R7, R8, R9, R10, R11, R12, R13, R14, R15, R16, R17, R18;
// Row k (1..18) of the current strip.
Int32Array &Row(int k);

// The strip generator's deck of 1..90, its column sums and number count (never read).
inline Int32Array MainArray;
inline QString Col1Sum, Col2Sum, Col3Sum, Col4Sum, Col5Sum, Col6Sum, Col7Sum, Col8Sum, Col9Sum;
inline QString NumCount;

// The strip printer's drawing offsets, in points.
inline qint32 Phoffset = 0;
inline qint32 Pvoffset = 0;
// Loop counter of the board fill and of the strip printer's column loop.
inline qint32 N = 0;

// The running game.
inline Int32Array NumberSet;       // draw order of the current game
inline QString String1;            // text spoken for the last call
inline qint32 Balls = 0;           // numbers called in this game
inline qint32 Plays = 0;           // numbers still to be drawn
inline qint32 MyNumber = 0;        // the number just called
inline QColor C = QColor(0, 0, 0); // the scheme's colour

// Creates the arrays (NumberSet and MainArray of 90 cells, R1..R18 of 9), all zero. Runs
// at start-up before any object of the program exists.
void CreateArrays();
// Empties the String and array globals; the others keep their values. Runs at exit.
void Release();

} // namespace Module1
