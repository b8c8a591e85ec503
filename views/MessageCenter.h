#ifndef MOXVIEW_MESSAGE_CENTER_H
#define MOXVIEW_MESSAGE_CENTER_H

#include <string>

// Carries named messages between the linked views, which never call each other. It keeps no
// state: every participant is looked up through its pointer parameter in the registry at each
// call, and a message is handled completely, nested messages included, before the call returns.
class MessageCenter {
public:
    static MessageCenter* sharedCenter();

    void processMessage(const std::string& message, const std::string& sender);
};

#endif
