#ifndef MOXVIEW_COLOR_PICKER_BUTTON_H
#define MOXVIEW_COLOR_PICKER_BUTTON_H

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QVector>

class QFrame;

// A push button that shows its current colour and, when clicked, pops up a grid of the inserted
// colours (and, when enabled, a "More..." entry that opens the standard colour dialog). Choosing a
// colour that differs from the current one emits colorChanged.
class ColorPickerButton : public QPushButton {
    Q_OBJECT
public:
    // columns < 1 lets the grid be about as wide as it is high.
    explicit ColorPickerButton(QWidget* parent = nullptr, int columns = -1, bool enableColorDialog = false);

    // Adds a colour to the popup grid at index (appended when index is out of range); text is its
    // tool tip. The first inserted colour becomes the current one while there is none.
    void insertColor(const QColor& color, const QString& text = QString(), int index = -1);
    int colorCount() const { return colors.size(); }
    QColor color(int index) const;
    QColor currentColor() const { return current; }

public slots:
    void setCurrentColor(const QColor& color);

signals:
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void showPopup();
    void chooseFromDialog();
    void chooseSwatch();

private:
    struct Entry {
        QColor color;
        QString text;
    };

    int gridColumns() const;
    QFrame* buildPopup();

    QVector<Entry> colors;
    QColor current;
    int columns;
    bool colorDialogEnabled;
};

#endif
