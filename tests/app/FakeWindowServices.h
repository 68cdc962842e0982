#pragma once
// Recording stand-ins for the window's desktop services.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "app/Clipboard.h"
#include "app/ErrorBox.h"
#include "app/StartupFacts.h"
#include "app/WindowServices.h"
#include "report/FakeServices.h"
#include "services/Clock.h"
#include "services/Dialogs.h"
#include "services/MessagePump.h"
#include "services/Shell.h"

namespace velquo::test {

struct ShownMessage {
    std::string Text, Caption;
};

class FakeDialogs : public Dialogs {
public:
    void ShowInformation(std::string_view text, std::string_view caption) override {
        Messages.push_back({std::string(text), std::string(caption)});
    }
    // Each opening takes the next scripted answer; none left is a cancel.
    std::vector<std::string> OpenPictures() override {
        ++PictureDialogsOpened;
        if (Pictures.empty()) return {};
        std::vector<std::string> chosen = Pictures.front();
        Pictures.pop_front();
        return chosen;
    }
    std::optional<std::string> PickFolder(std::string_view title, std::string_view startFolder) override {
        FolderTitles.emplace_back(title);
        FolderStarts.emplace_back(startFolder);
        return Folder;
    }

    std::vector<ShownMessage> Messages;
    std::deque<std::vector<std::string>> Pictures;
    int PictureDialogsOpened = 0;
    std::optional<std::string> Folder;  // the folder picker's answer; nothing is a cancel
    std::vector<std::string> FolderTitles;
    std::vector<std::string> FolderStarts;
};

class FakeErrorBox : public ErrorBox {
public:
    void ShowError(std::string_view text, std::string_view caption) override {
        Errors.push_back({std::string(text), std::string(caption)});
    }
    std::vector<ShownMessage> Errors;
};

using FakeShell = RecordingShell;

class FakeClipboard : public Clipboard {
public:
    void SetText(const std::string& text) override { Texts.push_back(text); }
    std::vector<std::string> Texts;
};

// Handles nothing and waits for nothing: the jobs' pauses cost no time in tests. A test can hook
// in to act between the lines of a watermark run.
class FakePump : public MessagePump {
public:
    void HandlePendingMessages() override {
        ++Handled;
        if (OnHandle) OnHandle();
    }
    void Wait(int) override {}
    int Handled = 0;
    std::function<void()> OnHandle;
};

// One set of fakes, handed to the window as its services.
struct FakeWindowServices {
    FakeDialogs dialogs;
    FakeErrorBox errors;
    FakeShell shell;
    FakeClipboard clipboard;
    FakePump pump;
    FixedClock clock;

    WindowServices Services() { return {dialogs, errors, shell, clipboard, pump, clock}; }
};

}  // namespace velquo::test
