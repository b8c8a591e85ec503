#ifndef MOXVIEW_LAYOUT_MATRIXDATA_H
#define MOXVIEW_LAYOUT_MATRIXDATA_H

#include <vector>

// Dense matrices are handed around as row-pointer arrays (T**) into one contiguous block,
// so that element (i, j) is rows[i][j] and a whole row is cache-friendly.

// The caller frees both arrays with delete[].
template <class T>
void allocateMatrix(T*& block, T**& rows, int const& rowLength, int const& numRows) {
    block = new T[static_cast<long long>(rowLength) * numRows];
    rows = new T*[numRows];
    for (int j = 0; j < numRows; ++j) {
        rows[j] = block + static_cast<long long>(j) * rowLength;
    }
}

template <class T>
class MatrixData {
public:
    MatrixData(int width, int height, T value)
        : width(width),
          height(height),
          size(width * height),
          rows(height),
          data(static_cast<long long>(width) * height, value) {
        for (int j = 0; j < height; ++j) {
            rows[j] = data.data() + static_cast<long long>(j) * width;
        }
    }
    MatrixData(int width, int height) : MatrixData(width, height, T()) {}
    // The row pointers point into this object's own block: a copy would share another's rows.
    MatrixData(const MatrixData&) = delete;
    MatrixData& operator=(const MatrixData&) = delete;

    T* operator[](int const& i) { return rows[i]; }
    T** getMatrixPointer() { return rows.data(); }

    int width;
    int height;
    int size;
    std::vector<T*> rows;
    std::vector<T> data;
};

extern template class MatrixData<float>;
extern template class MatrixData<double>;

#endif
