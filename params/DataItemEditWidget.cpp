/*
 * Builds one editor row for a named registry item and keeps its widgets and the registry in step.
 * The constructor reads the item's value once and builds the widgets for its kind; enumeration and
 * trigger rows first run the main constructor, which builds nothing for them, and then add their
 * own widgets. Each build step fills its widgets before connecting their signals, so setting them
 * up writes nothing back. Every slot updates the row's own value field and then calls
 * updateDataManager, which calls the one registry setter that matches the row's type.
 */
#include "DataItemEditWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <cmath>
#include <utility>

#include "ColorMap.h"
#include "ColorPickerButton.h"

const QFont default_font("Helvetica", 11);

namespace {

const int kRowWidth = 240;
const int kLineHeight = 20;
// A float row's slider has positions 0 to 100, mapped linearly onto minValue..maxValue; int and
// short rows use the values themselves as positions.
const float kFloatSliderSteps = 100.0f;

QString floatText(const float& value) {
    // Six significant digits keep float noise out of the text: 0.1f shows as "0.1".
    return QString::number(value, 'g', 6);
}

// 0..255, truncated; the clamp keeps a component outside 0..1 from making an invalid colour.
int colorChannel(const float& c) {
    return int(255.0f * clamp(c, 0.0f, 1.0f));
}

QColor toQColor(const vec4f& c) {
    return QColor(colorChannel(c.x), colorChannel(c.y), colorChannel(c.z), colorChannel(c.w));
}

}  // namespace

DataItemEditWidget::DataItemEditWidget(const std::string& name, const DATA_ITEM_TYPE& type,
                                       const float& minValue, const float& maxValue, const bool& liveUpdate,
                                       DataManager* manager, QWidget* parent)
    : QWidget(parent),
      manager(manager),
      name(name),
      type(type),
      minValue(minValue),
      maxValue(maxValue),
      liveUpdate(liveUpdate),
      intValue(0),
      shortValue(0),
      floatValue(0.0f),
      boolValue(false),
      colorValue(makeVec4f(0.0f, 0.0f, 0.0f, 0.0f)),
      enumIndex(0),
      label(nullptr),
      lineEdit(nullptr),
      slider(nullptr),
      checkBox(nullptr),
      comboBox(nullptr),
      colorPicker(nullptr) {
    // Swapped before any row is built, so a range given as (10, 0) is used as 0..10.
    if (this->minValue > this->maxValue)
        std::swap(this->minValue, this->maxValue);
    resize(kRowWidth, height());
    // Enumeration and trigger types fall to default here; their delegating constructors add their
    // widgets after this returns.
    switch (type) {
        case DATA_ITEM_INT:
        case DATA_ITEM_FLOAT:
        case DATA_ITEM_SHORT:
            buildNumberRow();
            break;
        case DATA_ITEM_BOOL:
            buildBoolRow();
            break;
        case DATA_ITEM_COLOR:
            buildColorRow();
            break;
        default:
            break;
    }
}

DataItemEditWidget::DataItemEditWidget(const std::string& name, const DataItemEnum& item,
                                       DataManager* manager, QWidget* parent)
    : DataItemEditWidget(name, DATA_ITEM_ENUM, 0.0f, 0.0f, false, manager, parent) {
    // Kept apart from the widgets, so the value is there whichever widget form is built next.
    enumIndex = item.value;
    if (item.widgetType == ENUM_WIDGET_COMBO_BOX)
        buildComboBoxRow(item);
    else
        buildRadioButtonRow(item);
}

DataItemEditWidget::DataItemEditWidget(const std::string& name, DataManager* manager, QWidget* parent)
    : DataItemEditWidget(name, DATA_ITEM_TRIGGER, 0.0f, 0.0f, false, manager, parent) {
    QPushButton* button = new QPushButton(labelText(name), this);
    button->setFont(default_font);
    button->setGeometry(0, 0, kRowWidth, kLineHeight);
    // On the press, not the click: the trigger goes off before the button is released.
    connect(button, SIGNAL(pressed()), this, SLOT(onEnumRadioButtonChanged()));
}

QString DataItemEditWidget::labelText(const std::string& name) {
    // Example: "Render.Point Size.x" gives "Point Size", "Size" gives "Size", and an empty name
    // splits into one empty part, giving an empty label.
    const QStringList parts = QString::fromStdString(name).split('.', Qt::KeepEmptyParts);
    // A name without a full stop has no owner part; show it whole.
    return parts.size() > 1 ? parts[1] : parts[0];
}

void DataItemEditWidget::buildLabel(const int& labelWidth) {
    label = new QLabel(labelText(name), this);
    label->setFont(default_font);
    label->setGeometry(0, 3, labelWidth, 16);
}

void DataItemEditWidget::buildNumberRow() {
    // A 175-pixel label and a 60-pixel line edit share the first line; the slider spans the second
    // line below them.
    buildLabel(175);
    lineEdit = new QLineEdit(this);
    lineEdit->setFont(default_font);
    lineEdit->setGeometry(180, 0, 60, kLineHeight);
    slider = new QSlider(Qt::Horizontal, this);
    slider->setGeometry(0, kLineHeight, kRowWidth, kLineHeight);

    bool ok = false;
    if (type == DATA_ITEM_FLOAT) {
        // The found flag is not looked at: a missing item reads as 0, because the registry's
        // lookup then returns a zero record.
        floatValue = manager->getFloatValue(name, ok);
        slider->setRange(0, int(kFloatSliderSteps));
        slider->setSingleStep(1);
        slider->setPageStep(10);
    } else {
        if (type == DATA_ITEM_INT)
            intValue = manager->getIntValue(name, ok);
        else
            shortValue = manager->getShortValue(name, ok);
        const float range = maxValue - minValue;
        slider->setRange(int(minValue), int(maxValue));
        // Steps are one hundredth and one tenth of the range, truncated; a range of 0..1000 gives
        // a single step of 10 and a page step of 100.
        slider->setSingleStep(int(range / 100.0f));
        slider->setPageStep(int(range / 10.0f));
    }
    // Both widgets are filled before the connections below, so neither feeds back into the other
    // or into the registry.
    showValueInSlider();
    showValueInLineEdit();

    // Connected only now, so that setting up the widgets writes nothing.
    connect(slider, SIGNAL(valueChanged(int)), this, SLOT(onSliderValueChanged(int)));
    connect(slider, SIGNAL(sliderReleased()), this, SLOT(onSliderRelease()));
    connect(lineEdit, SIGNAL(returnPressed()), this, SLOT(onLineEditReturn()));
}

void DataItemEditWidget::buildBoolRow() {
    bool ok = false;
    boolValue = manager->getBoolValue(name, ok);
    checkBox = new QCheckBox(labelText(name), this);
    checkBox->setFont(default_font);
    checkBox->setGeometry(0, 0, kRowWidth, kLineHeight);
    checkBox->setChecked(boolValue);
    connect(checkBox, SIGNAL(toggled(bool)), this, SLOT(onCheckBoxChanged(bool)));
}

void DataItemEditWidget::buildColorRow() {
    buildLabel(175);
    bool ok = false;
    colorValue = manager->getColorValue(name, ok);

    // Negative columns let the grid be about square; true adds the entry that opens the colour
    // dialog.
    colorPicker = new ColorPickerButton(this, -1, true);
    colorPicker->setGeometry(155, 0, 80, kLineHeight);
    // The palette's colours come first, then opaque black; the first of them is current only until
    // the stored colour is set below.
    for (const vec4f& c : ColorMap::d3_color_map)
        colorPicker->insertColor(toQColor(c), "", -1);
    colorPicker->insertColor(QColor(0, 0, 0, 255), "", -1);
    // This emits colorChanged when the stored colour differs, but the connection is made only
    // afterwards, so nothing is written back.
    colorPicker->setCurrentColor(toQColor(colorValue));
    connect(colorPicker, SIGNAL(colorChanged(const QColor&)), this, SLOT(onColorChanged(QColor)));
}

void DataItemEditWidget::buildComboBoxRow(const DataItemEnum& item) {
    buildLabel(120);
    comboBox = new QComboBox(this);
    comboBox->setFont(default_font);
    comboBox->setGeometry(120, 0, 120, kLineHeight);
    for (const std::string& text : item.items)
        comboBox->addItem(QString::fromStdString(text));
    // Selected before connecting, so showing the stored choice writes nothing.
    comboBox->setCurrentIndex(item.value);
    connect(comboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onEnumComboBoxChanged(int)));
}

void DataItemEditWidget::buildRadioButtonRow(const DataItemEnum& item) {
    // Radio buttons of one parent exclude each other, so the row needs no button group.
    for (size_t i = 0; i < item.items.size(); ++i) {
        QRadioButton* button = new QRadioButton(QString::fromStdString(item.items[i]), this);
        button->setFont(default_font);
        // The buttons stack one per line: button i sits at y = 20 * i.
        button->setGeometry(0, kLineHeight * int(i), kRowWidth, kLineHeight);
        button->setChecked(int(i) == item.value);
        // Written on press, like the trigger button; the slot finds the button's index by
        // comparing sender() with radioButtons.
        connect(button, SIGNAL(pressed()), this, SLOT(onEnumRadioButtonChanged()));
        radioButtons.push_back(button);
    }
}

void DataItemEditWidget::showValueInLineEdit() {
    if (type == DATA_ITEM_INT)
        lineEdit->setText(QString::number(intValue));
    else if (type == DATA_ITEM_SHORT)
        lineEdit->setText(QString::number(shortValue));
    else
        lineEdit->setText(floatText(floatValue));
}

void DataItemEditWidget::showValueInSlider() {
    if (type == DATA_ITEM_FLOAT)
        slider->setValue(sliderPositionOf(floatValue));
    else
        slider->setValue(type == DATA_ITEM_INT ? intValue : shortValue);
}

// Example with range 0..2: value 0.5 gives (0.5 - 0) / 2 * 100 = 25; value 3 gives 150, clamped to
// 100.
int DataItemEditWidget::sliderPositionOf(const float& value) const {
    const float range = maxValue - minValue;
    // A row without a range has nowhere to move its slider.
    if (range == 0.0f)
        return 0;
    return int(clamp((value - minValue) / range * kFloatSliderSteps, 0.0f, kFloatSliderSteps));
}

float DataItemEditWidget::valueOfSliderPosition(const int& position) const {
    // Inverse of sliderPositionOf, without clamping: position 25 in range 0..2 gives 0.5.
    // Positions are whole, so 0.37 maps to 18 and back to 0.36.
    return float(position) / kFloatSliderSteps * (maxValue - minValue) + minValue;
}

// Takes the line edit's number as the row's value; false, with the value unchanged, when the text
// is not a (finite) number of the row's kind.
bool DataItemEditWidget::readLineEdit() {
    const QString text = lineEdit->text();
    bool ok = false;
    if (type == DATA_ITEM_INT) {
        // Base 10 only, so text such as "1e3" or "0x10" is rejected for int and short rows;
        // toShort also rejects numbers outside the short range.
        const int value = text.toInt(&ok, 10);
        if (ok)
            intValue = value;
    } else if (type == DATA_ITEM_SHORT) {
        const short value = text.toShort(&ok, 10);
        if (ok)
            shortValue = value;
    } else {
        const float value = text.toFloat(&ok);
        // The finite check keeps a parsed infinity or NaN out of floatValue.
        ok = ok && std::isfinite(value);
        if (ok)
            floatValue = value;
    }
    return ok;
}

void DataItemEditWidget::onSliderValueChanged(int value) {
    // Only the text follows the drag; the value fields change on release, or on every step when
    // liveUpdate is set.
    if (type == DATA_ITEM_FLOAT)
        lineEdit->setText(floatText(valueOfSliderPosition(value)));
    else
        lineEdit->setText(QString::number(value));
    if (liveUpdate)
        onSliderRelease();
}

void DataItemEditWidget::onSliderRelease() {
    // The float row reads back the text that onSliderValueChanged wrote, so its value is the
    // slider position rounded to six significant digits.
    if (type == DATA_ITEM_FLOAT) {
        // A float row takes its value from the text; a text that is not a number keeps the value
        // and is replaced by it, rather than writing 0.
        if (!readLineEdit())
            showValueInLineEdit();
    } else {
        if (type == DATA_ITEM_INT)
            intValue = slider->value();
        else
            shortValue = short(slider->value());
        // The slider's value is what gets written, whatever was typed without Return.
        showValueInLineEdit();
    }
    updateDataManager();
}

void DataItemEditWidget::onLineEditReturn() {
    if (readLineEdit()) {
        // Moving the slider feeds back through onSliderValueChanged, as a drag would.
        showValueInSlider();
    } else {
        // Rejected text is replaced by the current value, and that unchanged value is written
        // anyway.
        showValueInLineEdit();
    }
    updateDataManager();
}

void DataItemEditWidget::onCheckBoxChanged(bool on) {
    boolValue = on;
    updateDataManager();
}

void DataItemEditWidget::onColorChanged(QColor color) {
    // The QColor's 0..1 components go straight into x, y, z and w as red, green, blue and alpha.
    colorValue =
        makeVec4f(float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF()));
    updateDataManager();
}

void DataItemEditWidget::onEnumRadioButtonChanged() {
    // A sender not found among radioButtons, such as the trigger row's push button, leaves
    // enumIndex as it is before the write.
    for (size_t i = 0; i < radioButtons.size(); ++i) {
        if (radioButtons[i] == sender()) {
            enumIndex = int(i);
            break;
        }
    }
    updateDataManager();
}

void DataItemEditWidget::onEnumComboBoxChanged(int idx) {
    enumIndex = idx;
    updateDataManager();
}

void DataItemEditWidget::onButtonClicked() {
    updateDataManager();
}

void DataItemEditWidget::updateDataManager() {
    // Each of the seven types maps to its own setter; the setters' results are not checked, so a
    // failed write is seen only in the registry's printed message.
    switch (type) {
        case DATA_ITEM_INT:
            manager->setIntValue(name, intValue);
            break;
        case DATA_ITEM_FLOAT:
            manager->setFloatValue(name, floatValue);
            break;
        case DATA_ITEM_SHORT:
            manager->setShortValue(name, shortValue);
            break;
        case DATA_ITEM_BOOL:
            manager->setBoolValue(name, boolValue);
            break;
        case DATA_ITEM_COLOR:
            manager->setColorValue(name, colorValue);
            break;
        case DATA_ITEM_ENUM:
            manager->setEnumValue(name, enumIndex);
            break;
        case DATA_ITEM_TRIGGER:
            manager->trigger(name);
            break;
    }
}
