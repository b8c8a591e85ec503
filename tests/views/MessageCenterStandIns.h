// What the tests of the message center's traffic share: a stand-in for the main window, the
// participants the message center looks up, and a reader of the tables it fills.
#ifndef MOXVIEW_TESTS_MESSAGE_CENTER_STAND_INS_H
#define MOXVIEW_TESTS_MESSAGE_CENTER_STAND_INS_H

#include <QObject>

#include <cstdint>
#include <string>
#include <vector>

class QTableWidget;

// Stands in for the main window, whose slots the message center calls by name: the calls it
// records show which message was handled.
class MainWindowRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> calls;

public slots:
    void prepareAnimation(const int& mode) { calls.push_back("prepare " + std::to_string(mode)); }
    void startAnimation() { calls.push_back("start"); }
    void hideAggView(const bool& hide) { calls.push_back(std::string("hide ") + (hide ? "1" : "0")); }
};

// The registry items the message center finds its participants by.
inline const char* const kParticipants[] = {
    "Main.Pointer",       "View Port.Pointer",  "Linked Display.Pointer", "Subgraph Display.Pointer",
    "ST Display.Pointer", "Table View.Pointer", "Agg Display.Pointer",    "Data"};

// Points a participant's registry item at address; the registry's complaints about re-created
// items without observers are beside the point here, so they are kept out of the log.
void setParticipant(const char* name, int64_t address);

// The texts of one table column, top to bottom; "<none>" for an empty cell.
std::vector<std::string> columnTexts(const QTableWidget* table, int column);

#endif
