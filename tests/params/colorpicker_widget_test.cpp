// The colour button of the colour editor rows.
#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ColorPickerButton.h"

// Index -1 appends, and so does an index past the end: red, then blue at 0 gives blue, red, then
// green at 99 gives blue, red, green. Reading past the end gives an invalid QColor, and the
// current colour stays the first one inserted even after it moved to index 1.
TEST(ColorPickerButton, InsertsAtAnIndexOrAppends) {
    ColorPickerButton picker(nullptr, -1, false);
    EXPECT_FALSE(picker.currentColor().isValid());
    picker.insertColor(Qt::red, "red", -1);
    picker.insertColor(Qt::blue, "blue", 0);
    picker.insertColor(Qt::green, "green", 99);
    ASSERT_EQ(picker.colorCount(), 3);
    EXPECT_EQ(picker.color(0), QColor(Qt::blue));
    EXPECT_EQ(picker.color(1), QColor(Qt::red));
    EXPECT_EQ(picker.color(2), QColor(Qt::green));
    EXPECT_FALSE(picker.color(3).isValid());
    EXPECT_EQ(picker.currentColor(), QColor(Qt::red)) << "the first colour inserted";
}

// Only a colour different from the current one emits colorChanged; the repeat and the invalid
// QColor are both ignored, and the invalid one does not replace the current colour.
TEST(ColorPickerButton, SetCurrentColorSignalsOnlyAChange) {
    ColorPickerButton picker;
    QSignalSpy spy(&picker, SIGNAL(colorChanged(const QColor&)));
    picker.setCurrentColor(QColor(10, 20, 30));
    picker.setCurrentColor(QColor(10, 20, 30));
    picker.setCurrentColor(QColor());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QColor>(), QColor(10, 20, 30));
    EXPECT_EQ(picker.currentColor(), QColor(10, 20, 30));
}

TEST(ColorPickerButton, ClickOpensAGridWhoseSwatchChoosesItsColour) {
    QWidget window;
    // Parented to window, so Qt deletes it with the window. The third argument true is what brings
    // the moreColors button into the popup, compared with the next test, which passes false.
    ColorPickerButton* picker = new ColorPickerButton(&window, -1, true);
    picker->setGeometry(0, 0, 80, 20);
    for (QColor c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::black)})
        picker->insertColor(c, c.name(), -1);
    window.show();
    QSignalSpy spy(picker, SIGNAL(colorChanged(const QColor&)));

    QTest::mouseClick(picker, Qt::LeftButton);
    QFrame* popup = picker->findChild<QFrame*>("colorPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    // Swatches come in insertion order with the given name as tooltip, so index 2 is blue.
    const QList<QToolButton*> swatches = popup->findChildren<QToolButton*>();
    ASSERT_EQ(swatches.size(), 4);
    EXPECT_EQ(swatches[2]->toolTip(), QColor(Qt::blue).name());
    EXPECT_NE(popup->findChild<QPushButton*>("moreColors"), nullptr);

    // Choosing a swatch closes the popup and emits colorChanged exactly once with that swatch's
    // colour.
    QTest::mouseClick(swatches[2], Qt::LeftButton);
    EXPECT_FALSE(popup->isVisible());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(picker->currentColor(), QColor(Qt::blue));
}

TEST(ColorPickerButton, DialogEntryOnlyWhenEnabled) {
    QWidget window;
    ColorPickerButton* picker = new ColorPickerButton(&window, 2, false);
    picker->insertColor(Qt::red, QString(), -1);
    window.show();
    QTest::mouseClick(picker, Qt::LeftButton);
    QFrame* popup = picker->findChild<QFrame*>("colorPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->findChild<QPushButton*>("moreColors"), nullptr);
    popup->close();
}
