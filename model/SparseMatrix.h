// Row-wise sparse matrix: one ordered map (column -> value) per row. Rows are walked in ascending
// column order, which callers rely on (edge ids by ascending neighbour id).
#ifndef MOXVIEW_SPARSE_MATRIX_H
#define MOXVIEW_SPARSE_MATRIX_H

#include <iterator>
#include <map>
#include <vector>

template <typename T>
class SparseMatrix {
public:
    using Row = std::map<int, T>;

    // Existing rows keep their entries; rows beyond n are dropped.
    void resize(int const& n) { rows.resize(n); }
    void clear() { rows.clear(); }
    int numRows() const { return int(rows.size()); }

    // Networks fill their rows in ascending column order: a column beyond the row's last one is
    // appended without a search.
    void setValue(int const& r, int const& c, T const& v) {
        Row& row = rows[r];
        if (row.empty() || std::prev(row.end())->first < c)
            row.emplace_hint(row.end(), c, v);
        else
            row[c] = v;
    }

    // Row indices are not range-tested: callers size the matrix first.
    Row& getRow(int const& r) { return rows[r]; }
    Row const& getRow(int const& r) const { return rows[r]; }
    Row& operator[](int const& r) { return rows[r]; }
    Row const& operator[](int const& r) const { return rows[r]; }

    std::vector<Row> rows;
};

#endif
