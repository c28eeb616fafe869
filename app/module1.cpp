/*
 * Gives 1-based access to the strip's rows and creates and releases the shared Module1 arrays and
 * strings through fixed tables of pointers to them.
 */
#include "app/module1.h"

#include <array>

namespace Module1
{

namespace
{
const std::array<Int32Array *, 18> kRows = {&R1,  &R2,  &R3,  &R4,  &R5,  &R6,  &R7,  &R8,  &R9,
                                            &R10, &R11, &R12, &R13, &R14, &R15, &R16, &R17, &R18};

const std::array<QString *, 12> kStrings = {&FontColor, &String1, &Col1Sum, &Col2Sum,
                                            &Col3Sum,   &Col4Sum, &Col5Sum, &Col6Sum,
                                            &Col7Sum,   &Col8Sum, &Col9Sum, &NumCount};
} // namespace

Int32Array &Row(int k)
{
    // k is 1-based: Row(1) is R1, at index 0, and Row(18) is R18.
    Q_ASSERT(k >= 1 && k <= 18);
    return *kRows[static_cast<std::size_t>(k - 1)];
}

void CreateArrays()
{
    NumberSet.assign(90, 0);
    MainArray.assign(90, 0);
    for (Int32Array *row : kRows)
        row->assign(9, 0);
}

void Release()
{
    for (QString *text : kStrings)
        *text = QString();
    // Swapping with an empty vector gives its memory back, which clear() would keep.
    Int32Array().swap(NumberSet);
    Int32Array().swap(MainArray);
    for (Int32Array *row : kRows)
        Int32Array().swap(*row);
}

} // namespace Module1
