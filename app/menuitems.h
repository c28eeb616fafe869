#pragma once
// One accessor per item of the three radio groups: each searches the application's menu
// bar afresh and returns the item of its name (nullptr when the bar has none).

class QAction;

QAction *SoundOn();
QAction *SoundOff();
QAction *FontColorBlue();
QAction *FontColorGreen();
QAction *FontColorRed();
QAction *FontColorOrange();
QAction *FontColorPurple();
QAction *FontColorBlack();
QAction *PrintBatchSizeBingoSheets();
QAction *PrintBatchSizeBingoSheets1();
QAction *PrintBatchSizeBingoSheets2();
QAction *PrintBatchSizeBingoSheets3();
QAction *PrintBatchSizeBingoSheets4();
QAction *PrintBatchSizeBingoSheets5();
