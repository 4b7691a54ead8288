#pragma once

#include <cstdint>

#include "framework/String.h"

// A job the battle scene runs once per frame.
class Task {
public:
    virtual ~Task();
    // True in the frame in which the task finished and replaced itself.
    virtual bool run() = 0;
};

// Types the round 1 heroes' salutes into the message window, one character
// every sixth frame, pausing after each side; then hands over to a fresh
// task that starts the text again. The typing position is the length of the
// text already in the window.
class TaskInfo : public Task {
public:
    String playerText;
    String opponentText;
    std::int32_t totalLength = 0;
    std::int32_t tick = 0;
    std::int32_t interval = 5;  // tick must exceed it before the next character

    // Reads the round 1 heroes and empties the message window.
    TaskInfo();
    ~TaskInfo() override;
    bool run() override;
};
