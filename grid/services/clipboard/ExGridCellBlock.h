#pragma once

// The head of a block of cells in the grid's own cell format, as a copy or a
// drag writes it: its size and the identity of the grid it came from.

#include "platform/ui/paint/Geometry.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <vector>

class TExStringGrid;

struct TCellBlockHeader {
    int cols = 0;
    int rows = 0;
    qint64 id = 0;
};

// Sizes beyond the load limits read as one past them, so that the load
// refuses them.
TCellBlockHeader ReadCellBlockHeader(const QByteArray& Bytes);

// Lays the block over the shown columns and rows from (ACol, ARow), after
// splitting the merged ranges it lands on, and records every cell it covers with the grid's undo recorder as one step, as
// a paste of text does. With Clip, only the shown cells inside it change.
void LoadCellBlock(TExStringGrid& Grid, int ACol, int ARow, const QByteArray& Bytes, const TCellBlockHeader& Header,
                   const TRect* Clip = nullptr);

// Reads the whole block as a paste would and refuses it with the paste's
// error when it is not sound (a head claiming more cells than the block's
// bytes hold among them), before anything of the grid changes.
void CheckCellBlock(TExStringGrid& Grid, const QByteArray& Bytes, const TCellBlockHeader& Header);

// A block reaching past the last column from ACol widens the grid to hold
// it, when the grid's pastes may add columns, so that no cell of it is
// lost; a block claiming more cells than its bytes hold, or columns past
// the load limit, widens nothing.
void GrowColumnsForCellBlock(TExStringGrid& Grid, int ACol, const QByteArray& Bytes, const TCellBlockHeader& Header);

// A value a block brings: its place in the block and its text.
struct TCellBlockValue {
    int col = 0;
    int row = 0;
    QString text;
};

// The values of a block CheckCellBlock found sound, each by its place; the
// records placed past the size its head names bring none.
std::vector<TCellBlockValue> CellBlockValues(TExStringGrid& Grid, const QByteArray& Bytes,
                                             const TCellBlockHeader& Header);
