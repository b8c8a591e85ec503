// The main window's form, written by hand in the shape the form compiler would generate.
#ifndef MOXVIEW_UI_MOXVIEW_H
#define MOXVIEW_UI_MOXVIEW_H

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QWidget>

// Builds only an empty central widget and the title; the main window places every child at fixed
// coordinates itself.
class Ui_MoxviewClass {
public:
    QWidget* centralWidget;

    void setupUi(QMainWindow* MoxviewClass) {
        // An object name already set is kept.
        if (MoxviewClass->objectName().isEmpty())
            MoxviewClass->setObjectName(QString::fromUtf8("MoxviewClass"));
        // The main window later sets its own size, 1460 × 800, which replaces this one.
        MoxviewClass->resize(521, 522);
        centralWidget = new QWidget(MoxviewClass);
        centralWidget->setObjectName(QString::fromUtf8("centralWidget"));
        MoxviewClass->setCentralWidget(centralWidget);

        retranslateUi(MoxviewClass);

        // Ties any on_<object>_<signal> slots of the window to its children by name.
        QMetaObject::connectSlotsByName(MoxviewClass);
    }

    void retranslateUi(QMainWindow* MoxviewClass) {
        MoxviewClass->setWindowTitle(QCoreApplication::translate("MoxviewClass", "Moxview", nullptr));
    }
};

namespace Ui {
class MoxviewClass : public Ui_MoxviewClass {};
}  // namespace Ui

#endif
