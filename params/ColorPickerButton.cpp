/*
 * Shows a colour button whose popup grid of swatches is rebuilt on each click and sets the current
 * colour. A click on the button calls showPopup, which builds a self-deleting popup frame; each
 * swatch remembers its list index in a dynamic property, and chooseSwatch reads it back through
 * sender(). All choices, from a swatch or from the colour dialog, end in setCurrentColor, which is
 * the only place that emits colorChanged.
 */
#include "ColorPickerButton.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {
const int kSwatchSize = 16;
const int kFaceMargin = 4;
const char* const kColorIndexProperty = "colorIndex";

// A square pixmap filled with one flat colour serves as a swatch's icon.
QIcon swatchIcon(const QColor& color, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(color);
    return QIcon(pixmap);
}
}  // namespace

ColorPickerButton::ColorPickerButton(QWidget* parent, int columns, bool enableColorDialog)
    : QPushButton(parent), columns(columns), colorDialogEnabled(enableColorDialog) {
    connect(this, SIGNAL(clicked()), this, SLOT(showPopup()));
}

void ColorPickerButton::insertColor(const QColor& color, const QString& text, int index) {
    // An index equal to the list size is in range and appends; e.g. with 3 colours, index 3 or -1
    // both append at position 3.
    if (index < 0 || index > colors.size())
        index = colors.size();
    colors.insert(index, Entry{color, text});
    // Only the first colour inserted while there is no current colour becomes current, and no
    // colorChanged is emitted for it.
    if (!current.isValid()) {
        current = color;
        update();
    }
}

QColor ColorPickerButton::color(int index) const {
    // An out-of-range index gives an invalid QColor, which setCurrentColor ignores.
    if (index < 0 || index >= colors.size())
        return QColor();
    return colors[index].color;
}

void ColorPickerButton::setCurrentColor(const QColor& color) {
    // An invalid or unchanged colour returns early, so colorChanged fires only on a real change.
    if (!color.isValid() || color == current)
        return;
    current = color;
    update();
    emit colorChanged(current);
}

void ColorPickerButton::showPopup() {
    QFrame* popup = buildPopup();
    // Placed just below the button's lower edge, in screen coordinates, as a Qt::Popup needs.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
}

void ColorPickerButton::chooseFromDialog() {
    const QColor chosen = QColorDialog::getColor(current, this, QString(), QColorDialog::ShowAlphaChannel);
    setCurrentColor(chosen);
}

int ColorPickerButton::gridColumns() const {
    if (columns > 0)
        return columns;
    // The default width is the ceiling of the square root of the count: 11 colours give 4 columns
    // and 3 rows; no colours still give 1 column.
    return std::max(1, int(std::ceil(std::sqrt(double(colors.size())))));
}

QFrame* ColorPickerButton::buildPopup() {
    // The popup is rebuilt at every click, so it always shows the current list; it deletes itself
    // when it closes, whether by a choice or by a click outside.
    QFrame* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName("colorPopup");
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setFrameShape(QFrame::StyledPanel);
    QGridLayout* grid = new QGridLayout(popup);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);

    const int perRow = gridColumns();
    for (int i = 0; i < colors.size(); ++i) {
        QToolButton* swatch = new QToolButton(popup);
        swatch->setIcon(swatchIcon(colors[i].color, kSwatchSize));
        swatch->setToolTip(colors[i].text);
        swatch->setAutoRaise(true);
        swatch->setProperty(kColorIndexProperty, i);
        connect(swatch, SIGNAL(clicked()), popup, SLOT(close()));
        connect(swatch, SIGNAL(clicked()), this, SLOT(chooseSwatch()));
        grid->addWidget(swatch, i / perRow, i % perRow);
    }
    if (colorDialogEnabled) {
        QPushButton* more = new QPushButton(tr("More..."), popup);
        more->setObjectName("moreColors");
        connect(more, SIGNAL(clicked()), popup, SLOT(close()));
        connect(more, SIGNAL(clicked()), this, SLOT(chooseFromDialog()));
        // Integer ceiling of count over columns puts the button on the row after the last swatch
        // row, spanning the full width; 11 colours with 4 per row gives row 3.
        grid->addWidget(more, (colors.size() + perRow - 1) / perRow, 0, 1, perRow);
    }
    return popup;
}

void ColorPickerButton::chooseSwatch() {
    // sender() is the clicked swatch; closing the popup with WA_DeleteOnClose defers its deletion,
    // so the swatch still exists here.
    const QVariant index = sender() ? sender()->property(kColorIndexProperty) : QVariant();
    if (index.isValid())
        setCurrentColor(color(index.toInt()));
}

void ColorPickerButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!current.isValid())
        return;
    QPainter painter(this);
    // The swatch is drawn over the button face, inset by 4 pixels on each side; without a current
    // colour only the plain button is painted.
    painter.fillRect(rect().adjusted(kFaceMargin, kFaceMargin, -kFaceMargin, -kFaceMargin), current);
}
