/*
 * Registers message-center participants in the shared registry with its complaints held for the
 * call's scope, and reads a table column's cells into strings in row order.
 */
#include "MessageCenterStandIns.h"

#include <gtest/gtest.h>

#include <QTableWidget>

#include "DataManager.h"
#include "Diagnostics.h"

void setParticipant(const char* name, int64_t address) {
    // Scoped to this call, so only the diagnostics of createPointer below are kept out of the log.
    MessageCapture quiet;
    DataManager::sharedManager()->createPointer(name, address, nullptr);
}

std::vector<std::string> columnTexts(const QTableWidget* table, int column) {
    std::vector<std::string> out;
    for (int r = 0; r < table->rowCount(); ++r)
        out.push_back(table->item(r, column) ? table->item(r, column)->text().toStdString() : "<none>");
    return out;
}

#include "moc_MessageCenterStandIns.cpp"
