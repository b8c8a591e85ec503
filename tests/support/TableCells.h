#ifndef MOXVIEW_TESTS_TABLE_CELLS_H
#define MOXVIEW_TESTS_TABLE_CELLS_H

#include <QTableWidget>

#include <string>
#include <vector>

// The two-column table's cells row by row, as the user reads them: name, value, name, value, ...
inline std::vector<std::string> twoColumnCells(const QTableWidget& table) {
    std::vector<std::string> cells;
    for (int r = 0; r < table.rowCount(); ++r) {
        cells.push_back(table.item(r, 0)->text().toStdString());
        cells.push_back(table.item(r, 1)->text().toStdString());
    }
    return cells;
}

#endif
