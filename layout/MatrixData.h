#ifndef MOXVIEW_LAYOUT_MATRIXDATA_H
#define MOXVIEW_LAYOUT_MATRIXDATA_H

// Dense matrices are handed around as row-pointer arrays (T**) into one contiguous block,
// so that element (i, j) is rows[i][j] and a whole row is cache-friendly.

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
    MatrixData(int width, int height, T value) : MatrixData(width, height) {
        for (int i = 0; i < size; ++i) {
            data[i] = value;
        }
    }
    MatrixData(int width, int height)
        : width(width),
          height(height),
          size(width * height),
          rows(nullptr),
          data(nullptr),
          externalData(false) {
        allocateMatrix(data, rows, width, height);
    }
    ~MatrixData() {
        if (!externalData) {
            delete[] data;
        }
        delete[] rows;
    }
    // The object owns its arrays for its whole life; a copy would free them twice.
    MatrixData(const MatrixData&) = delete;
    MatrixData& operator=(const MatrixData&) = delete;

    T* operator[](int const& i) { return rows[i]; }
    T** getMatrixPointer() { return rows; }

    int width;
    int height;
    int size;
    T** rows;
    T* data;
    bool externalData;
};

extern template class MatrixData<float>;
extern template class MatrixData<double>;

#endif
