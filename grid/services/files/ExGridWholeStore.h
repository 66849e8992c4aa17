// The whole store of a grid kept for the Undo step of a load a user's act
// makes (a file dropped on the grid).

#pragma once

#include "grid/engine/ExGrid.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <vector>

namespace gridfiles {

// Every record with its cells' texts and properties (their identities in
// the history with them), the hidden records hidden, the hidden columns, the
// column and row counts, the title and footer rows. Made before the load, it
// copies the grid's store and leaves the grid as it is; Undo and Redo each
// swap it with the store the grid holds then, so that the cells of either
// side come back as the same cells the history names.
class KeptWholeStore : public TUndoWholeStore {
public:
    // Runs Load, a whole load a user's act makes (true: it loaded), as one
    // step of the grid's history: the steps before it stay behind it, and
    // Undo brings back the grid as it stood before. A load that ends
    // without loading (refused, declined) records nothing.
    static void LoadAsOneStep(TExStringGrid& Grid, const std::function<bool()>& Load);

    explicit KeptWholeStore(TExStringGrid& Grid);
    ~KeptWholeStore() override;
    KeptWholeStore(const KeptWholeStore&) = delete;
    KeptWholeStore& operator=(const KeptWholeStore&) = delete;
    void SwapWithGrid() override;

private:
    struct Store {
        int cols = 0;
        int rows = 0;
        int fixedRows = 0;
        int footers = 0;
        // real indexes
        std::vector<int> hiddenRows;
        std::vector<int> hiddenCols;
        // row by row, column by column
        std::vector<QString> texts;
        std::vector<TCellProperties*> props;
        void freeProps();
    };
    // The grid's store with every record and column shown; the grid keeps
    // nothing of it.
    Store takeShown() const;
    void put(Store& Kept) const;

    TExStringGrid& m_grid;
    Store m_kept;
};

} // namespace gridfiles
