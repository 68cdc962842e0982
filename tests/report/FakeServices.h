#pragma once
// Recording stand-ins for the desktop services the lists, the report and the jobs use.

#include <string>
#include <vector>

#include "services/Clock.h"
#include "services/Dialogs.h"
#include "services/MessagePump.h"
#include "services/Shell.h"

namespace velquo::test {

class RecordingShell : public Shell {
public:
    void OpenFile(const std::string& path) override { Files.push_back(path); }
    void OpenAddress(const std::string& url) override { Addresses.push_back(url); }
    std::vector<std::string> Files, Addresses;
};

class RecordingDialogs : public Dialogs {
public:
    struct Message {
        std::string Text, Caption;
    };
    void ShowInformation(std::string_view text, std::string_view caption) override {
        Messages.push_back({std::string(text), std::string(caption)});
    }
    std::vector<std::string> OpenPictures() override { return Chosen; }
    std::optional<std::string> PickFolder(std::string_view, std::string_view) override {
        return std::nullopt;
    }

    std::vector<Message> Messages;
    std::vector<std::string> Chosen;  // what the open dialog returns; empty is a cancel
};

class FixedClock : public Clock {
public:
    explicit FixedClock(std::string text = "2010-08-08 11:11:11") : text_(std::move(text)) {}
    std::string LocalDateTimeText() override { return text_; }

private:
    std::string text_;
};

// Writes down the pauses, so a test can see that the window was let breathe.
class RecordingPump : public MessagePump {
public:
    void HandlePendingMessages() override { Steps.push_back("handle"); }
    void Wait(int milliseconds) override { Steps.push_back("wait " + std::to_string(milliseconds)); }
    std::vector<std::string> Steps;
};

}  // namespace velquo::test
