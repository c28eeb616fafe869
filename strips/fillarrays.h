#pragma once
// The strip generator behind App::FillArrays: eighteen rows of nine cells filled with 1..90,
// five numbers to a row, every number in the column of its tens (80..90 in the last).

namespace Strips
{

// One attempt from the deck in Module1::MainArray as it stands (nothing is shuffled): clears
// R1..R18 and places the deck first-fit, each number into the first row that has fewer than
// five numbers and an empty cell in its column, stopping at the first number that no row
// takes. Writes Col1Sum..Col9Sum from the column sums, and NumCount once all nine sums are
// those of complete bands. True when the attempt is accepted: every column sum complete and
// all 90 numbers placed.
bool StripAttempt();

// Makes attempts from freshly shuffled decks until one is accepted, leaving that strip in
// R1..R18 and its deck in MainArray, exactly as App::FillArrays does. Returns the number of
// attempts it took (1 or more).
int MakeStrip();

} // namespace Strips
